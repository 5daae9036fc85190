#!/usr/bin/env bash
# Matches of tarquen's UCI side against Fairy-Max under xboard, headless:
# polyglot puts the UCI engine under xboard, so a real UCI client drives it.
#   uci_match.sh TARQUEN OUTPUT_DIR [SERIES...]
# With ENGINE_RUNNER=wine and tarquen.exe as TARQUEN, the Windows build plays
# (the series uci_wine; the default series are the others).
# Every series runs in OUTPUT_DIR/<series>/ with its PGN (games.pgn),
# xboard's debug log (debug.log), polyglot's log (polyglot.log) and the output
# of every tarquen process (engine-*.out); check_uci_match.py judges them.
# Exit status 77 when xboard, xvfb-run, fairymax or polyglot is missing.
# The series "custom" is set by the environment as in xboard_match.sh:
# SERIES_GAMES, SERIES_OPTIONS, SERIES_INI, SERIES_LAG_MS, SERIES_OPPONENT.
set -u

tarquen=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
output=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=series_runner.sh
. "$here/series_runner.sh"
PATH="$PATH:/usr/games"

for program in xboard xvfb-run fairymax polyglot; do
  if ! command -v "$program" >/dev/null; then
    echo "SKIPPED: $program is not installed; the UCI match series did not run"
    exit 77
  fi
done
xboard=$(command -v xboard)
fairymax=$(command -v fairymax)
polyglot=$(command -v polyglot)

# uci_ponder: both engines think on the opponent's time (xboard's -ponder;
# polyglot then sends go ponder and ponderhit).  uci_noponder is the same
# series without pondering, for comparing scores (not played by default).
all_series=(uci_blitz uci_increment uci_session uci_ponder)
[ $# -gt 0 ] && all_series=("$@")

# SERIES_GAMES: games per series (2 by default).
series_games() { echo "${SERIES_GAMES:-2}"; }
series_options() {
  case $1 in
    uci_blitz) echo "-tc 0:20 -inc 0 -adjudicateDrawMoves 100" ;;
    uci_increment) echo "-tc 0:10 -inc 0.5 -adjudicateDrawMoves 100" ;;
    # movestogo: ten moves in 15 seconds, again and again
    uci_session) echo "-mps 10 -tc 0:15 -inc 0 -adjudicateDrawMoves 100" ;;
    uci_ponder*) echo "-tc 0:10 -inc 0.1 -adjudicateDrawMoves 100 -ponder" ;;
    uci_noponder*) echo "-tc 0:10 -inc 0.1 -adjudicateDrawMoves 100" ;;
    uci_wine) echo "-tc 0:15 -inc 0.2 -adjudicateDrawMoves 100" ;;
    custom) echo "${SERIES_OPTIONS:-}" ;;
  esac
}
# Options polyglot sets through setoption (the names hold blanks and "Value").
series_engine_options() {
  case $1 in
    uci_blitz) printf 'Hash = 16\n' ;;
    uci_increment) printf 'Hash = 4\nKeep Method = Deep\n' ;;
    uci_session) printf 'Pawn Value = 90\nCastling Incentive = 40\n' ;;
    uci_wine) printf 'Hash = 16\n' ;;
  esac
}

run_series() {
  local name=$1 dir="$output/$1" games
  games=$(series_games "$name")
  rm -rf "$dir"
  mkdir -p "$dir/home" "$dir/tarquen" "$dir/fairymax"
  if [ "$name" = custom ] && [ -n "${SERIES_OPPONENT:-}" ]; then
    printf '#!/bin/sh\nexec %s\n' "$SERIES_OPPONENT" >"$dir/fairymax.sh"
  else
    printf '#!/bin/sh\ngrep --line-buffered -v "^computer$" | "%s"\n' "$fairymax" >"$dir/fairymax.sh"
  fi
  chmod +x "$dir/fairymax.sh"
  if [ "$name" = custom ] && [ -n "${SERIES_INI:-}" ]; then cp "$SERIES_INI" "$dir/tarquen/tarquen.ini"; fi
  # The end of input after quit: tarquen then sends its counters as info strings.
  {
    printf '[PolyGlot]\nEngineDir = %s\nEngineCommand = %s\n' "$dir/tarquen" "$here/engine_wrapper.sh"
    printf 'Log = true\nLogFile = %s\nResign = false\n\n[Engine]\n' "$dir/polyglot.log"
    series_engine_options "$name"
  } >"$dir/polyglot.ini"

  local limit=$((games * 150 + 120))
  local start=$SECONDS
  local lag=0
  [ "$name" = custom ] && lag=${SERIES_LAG_MS:-0}
  HOME="$dir/home" TARQUEN="$tarquen" LOG_DIR="$dir" QUIT_MODE=eof LAG_MS=$lag \
    setsid xvfb-run -a -s "-screen 0 800x600x16" "$xboard" -noGUI \
      -fcp "$polyglot $dir/polyglot.ini" -fd "$dir/tarquen" \
      -scp "$dir/fairymax.sh" -sd "$dir/fairymax" \
      -xponder -matchGames "$games" $(series_options "$name") -matchPause 300 -reuseFirst false -reuseSecond false \
      -autoCallFlag true -testClaims true -saveSettingsOnExit false \
      -saveGameFile "$dir/games.pgn" -debug -nameOfDebugFile "$dir/debug.log" \
      </dev/null >"$dir/xboard.log" 2>&1 &
  watch_series "$dir" $! "$start" "$limit"
}

play_all_series "${all_series[@]}"

status=0
for name in "${all_series[@]}"; do
  python3 "$here/check_uci_match.py" "$output/$name" "$(series_games "$name")" || status=1
done
[ $status -ne 0 ] && echo "UCI match series failed; PGN files and logs are kept in $output"
exit $status
