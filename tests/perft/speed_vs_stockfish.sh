#!/bin/sh
# Perft time of tarquen-bench against Stockfish's perft on the same positions,
# one after the other in the same run, as wall-clock and as CPU time (user plus
# system; less disturbed by a busy machine).  Stockfish's own start-up (it
# loads its network) is measured once and taken off both of its figures.
# usage: speed_vs_stockfish.sh TARQUEN_BENCH [STOCKFISH]
bench=${1:?usage: speed_vs_stockfish.sh TARQUEN_BENCH [STOCKFISH]}
stockfish=${2:-/usr/games/stockfish}
times=$(mktemp)
trap 'rm -f "$times"' EXIT

# Both programs run on the same processor when taskset is there.
pin=""
if command -v taskset >/dev/null; then pin="taskset -c $(($(nproc) - 1))"; fi

# Runs a command; sets wall_ms and cpu_ms.
measure() {
  /usr/bin/time -f '%e %U %S' -o "$times" $pin "$@" >/dev/null
  set -- $(cat "$times")
  wall_ms=$(echo "$1 * 1000 / 1" | bc)
  cpu_ms=$(echo "($2 + $3) * 1000 / 1" | bc)
}
ratio() { echo "scale=2; $1 / $2" | bc; }

measure sh -c 'echo quit | "$1"' sh "$stockfish"
startup_wall=$wall_ms
startup_cpu=$cpu_ms

run() {
  depth=$1
  fen=$2
  if [ "$fen" = startpos ]; then position="position startpos"; else position="position fen $fen"; fi
  measure sh -c 'printf "%s\ngo perft %s\nquit\n" "$1" "$2" | "$3"' sh "$position" "$depth" "$stockfish"
  sf_wall=$((wall_ms - startup_wall))
  sf_cpu=$((cpu_ms - startup_cpu))
  if [ "$fen" = startpos ]; then measure "$bench" perft "$depth"; else measure "$bench" perft "$depth" $fen; fi
  echo "$fen depth $depth: tarquen ${wall_ms} ms wall ${cpu_ms} ms cpu;" \
    "stockfish ${sf_wall} ms wall ${sf_cpu} ms cpu;" \
    "ratio $(ratio "$wall_ms" "$sf_wall") wall $(ratio "$cpu_ms" "$sf_cpu") cpu"
}
run 6 startpos
run 5 "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
