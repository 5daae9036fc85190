#!/bin/sh
# Perft time of tarquen-bench against Stockfish's perft on the same positions,
# one after the other in the same run.  usage: speed_vs_stockfish.sh TARQUEN_BENCH [STOCKFISH]
bench=${1:?usage: speed_vs_stockfish.sh TARQUEN_BENCH [STOCKFISH]}
stockfish=${2:-/usr/games/stockfish}
now_ms() { date +%s%3N; }
# Stockfish's own start-up (it loads its network) is measured once and taken off.
start=$(now_ms); echo quit | "$stockfish" >/dev/null; startup_ms=$(( $(now_ms) - start ))
run() {
  depth=$1; fen=$2
  if [ "$fen" = startpos ]; then position="position startpos"; ours=""; else position="position fen $fen"; ours=$fen; fi
  start=$(now_ms); printf '%s\ngo perft %s\nquit\n' "$position" "$depth" | "$stockfish" >/dev/null; theirs_ms=$(( $(now_ms) - start ))
  start=$(now_ms); "$bench" perft "$depth" $ours >/dev/null; ours_ms=$(( $(now_ms) - start ))
  net_ms=$(( theirs_ms - startup_ms ))
  echo "$fen depth $depth: tarquen ${ours_ms} ms, stockfish ${theirs_ms} ms (${net_ms} ms without its ${startup_ms} ms start-up), ratio $(echo "scale=2; $ours_ms / $net_ms" | bc)"
}
run 6 startpos
run 5 "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
