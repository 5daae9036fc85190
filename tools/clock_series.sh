#!/usr/bin/env bash
# Match series of tarquen under xboard, side by side, with a report of the
# score, the time losses, the clock left and the time per move by phase.
#   clock_series.sh xboard|uci TARQUEN OUTPUT_DIR GAMES COPIES "OPTIONS" [OPPONENT]
# Plays COPIES series of GAMES games each at once (the "custom" series of
# tests/integration/xboard_match.sh, or of uci_match.sh for the UCI side
# through polyglot) in OUTPUT_DIR/<copy>/, with xboard's OPTIONS (time
# control and the rest); every game starts from an opening of
# tests/integration/openings.pgn, each opening with both colours, each copy
# beginning at another opening.  OPPONENT is the second engine's command
# (Fairy-Max when left out), e.g. "polyglot -noini -ec /usr/games/toga2" or
# "/usr/games/gnuchess --xboard".  SERIES_INI (tarquen's settings file,
# default the shipped one) and SERIES_LAG_MS (a delay of every line tarquen
# prints) are passed on.
set -u
protocol=$1 tarquen=$2 output=$3 games=$4 copies=$5 options=$6 opponent=${7:-}
here=$(cd "$(dirname "$0")" && pwd)
openings="$here/../tests/integration/openings.pgn"
case $protocol in
  xboard) script="$here/../tests/integration/xboard_match.sh" ;;
  uci) script="$here/../tests/integration/uci_match.sh" ;;
  *) echo "protocol xboard or uci, not $protocol" >&2; exit 2 ;;
esac
mkdir -p "$output"

pids=()
for copy in $(seq 1 "$copies"); do
  dir="$output/$copy"
  mkdir -p "$dir"
  python3 - "$openings" $(((copy - 1) * games / 2)) >"$dir/openings.pgn" <<'PYTHON'
import re, sys
games = [g for g in re.split(r"\n(?=\[Event )", open(sys.argv[1]).read().strip()) if g.strip()]
first = int(sys.argv[2]) % len(games)
print("\n\n".join(games[first:] + games[:first]))
PYTHON
  SERIES_GAMES=$games SERIES_OPPONENT=$opponent SERIES_INI=${SERIES_INI:-$here/../examples/tarquen.ini} \
    SERIES_OPTIONS="$options -loadGameFile $dir/openings.pgn -loadGameIndex -2" \
    bash "$script" "$tarquen" "$dir" custom >"$dir/summary" 2>&1 &
  pids+=($!)
  sleep 3  # xvfb-run -a picks a free display; do not race for it
done
for pid in "${pids[@]}"; do wait "$pid"; done

increment=$(echo "$options" | sed -n 's/.*-inc \([0-9.]*\).*/\1/p')
increment_ms=$(python3 -c "print(int(round(float('${increment:-0}') * 1000)))")
grep -h "FAIL" "$output"/*/summary
python3 "$here/clock_report.py" "$increment_ms" "$output"/*/custom
