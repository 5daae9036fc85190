#!/usr/bin/env bash
# Matches of tarquen against Fairy-Max under xboard itself, headless.
#   xboard_match.sh TARQUEN OUTPUT_DIR [SERIES...]
# Every series runs in OUTPUT_DIR/<series>/ and keeps its PGN (games.pgn),
# xboard's debug log (debug.log), xboard's own messages (xboard.log) and the
# output of every engine process (engine-*.out); check_match.py judges them.
# The series run side by side.  Exit status 77 when xboard, xvfb-run or
# fairymax is missing (the test then counts as skipped).
# The series "custom" is set by the environment: SERIES_GAMES, SERIES_OPTIONS
# (xboard's time control and other options), SERIES_INI (a settings file
# for tarquen, or none), SERIES_LAG_MS (a delay of every line tarquen prints,
# see engine_wrapper.sh) and SERIES_OPPONENT (the second engine's command,
# Fairy-Max when unset); tools/time_share_series.sh plays such series.
# The series "lag" plays tarquen against itself, every line of both delayed
# by 50 ms, at 5 s a game of at most 55 moves, with a move overhead of 80 ms
# in the settings file: a clock that does not keep back what every move
# costs runs out in it (at about move 45), and one that does has time to
# spare for another 30 ms a move that a loaded machine may add.
set -u

tarquen=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
output=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=series_runner.sh
. "$here/series_runner.sh"
PATH="$PATH:/usr/games"

for program in xboard xvfb-run fairymax; do
  if ! command -v "$program" >/dev/null; then
    echo "SKIPPED: $program is not installed; the xboard match series did not run"
    exit 77
  fi
done
xboard=$(command -v xboard)
fairymax=$(command -v fairymax)

all_series=(blitz increment session positions settings claims fixed sudden control ponder lag)
[ $# -gt 0 ] && all_series=("$@")

# name: games, time control options, quit mode, settings file, position file
series_games() {
  case $1 in positions) echo 6 ;; claims | sudden | lag) echo 4 ;; custom) echo "${SERIES_GAMES:-2}" ;; *) echo 2 ;; esac
}
series_options() {
  case $1 in
    blitz) echo "-tc 0:30 -inc 0 -adjudicateDrawMoves 100" ;;
    increment) echo "-tc 0:15 -inc 1 -adjudicateDrawMoves 100" ;;
    session) echo "-mps 10 -tc 0:20 -inc 0 -adjudicateDrawMoves 100" ;;
    positions) echo "-tc 0:30 -inc 0 -adjudicateDrawMoves 100 -loadPositionFile $here/positions.fen -loadPositionIndex -2" ;;
    settings) echo "-tc 0:30 -inc 0 -adjudicateDrawMoves 150" ;;
    # xboard would call these draws itself; here the engine must claim them.
    claims) echo "-tc 0:30 -inc 0 -adjudicateDrawMoves 150 -materialDraws false -loadPositionFile $here/claims.fen -loadPositionIndex -2" ;;
    # The clock at its tightest: one second a move, two seconds for the
    # whole game, forty moves in five seconds.
    fixed) echo "-st 0:01 -adjudicateDrawMoves 50" ;;
    sudden) echo "-tc 0:02 -inc 0 -adjudicateDrawMoves 100" ;;
    control) echo "-mps 40 -tc 0:05 -adjudicateDrawMoves 100" ;;
    # Both engines think on the opponent's time (xboard sends "hard").
    ponder) echo "-tc 0:10 -inc 0.1 -adjudicateDrawMoves 100 -ponder" ;;
    lag) echo "-tc 0:05 -inc 0 -adjudicateDrawMoves 55 -loadGameFile $here/openings.pgn -loadGameIndex -2" ;;
    custom) echo "${SERIES_OPTIONS:-}" ;;
  esac
}
series_quit_mode() {
  case $1 in increment) echo pass ;; *) echo eof ;; esac
}
series_lag() {
  case $1 in lag) echo 50 ;; custom) echo "${SERIES_LAG_MS:-0}" ;; *) echo 0 ;; esac
}

run_series() {
  local name=$1 dir="$output/$1" games
  games=$(series_games "$name")
  rm -rf "$dir"
  mkdir -p "$dir/home" "$dir/tarquen" "$dir/fairymax"
  case $name in
    settings | claims) cp "$here/match_settings.ini" "$dir/tarquen/tarquen.ini" ;;
    # the settings file a user installs with the engine
    sudden | control) cp "$here/../../examples/tarquen.ini" "$dir/tarquen/tarquen.ini" ;;
    lag)
      mkdir -p "$dir/tarquen2"
      sed 's/^\*move_overhead .*/*move_overhead 80/' "$here/../../examples/tarquen.ini" >"$dir/tarquen/tarquen.ini"
      grep -q '^\*move_overhead 80$' "$dir/tarquen/tarquen.ini" || echo '*move_overhead 80' >>"$dir/tarquen/tarquen.ini"
      cp "$dir/tarquen/tarquen.ini" "$dir/tarquen2/tarquen.ini"
      ;;
  esac
  if [ "$name" = custom ] && [ -n "${SERIES_INI:-}" ]; then cp "$SERIES_INI" "$dir/tarquen/tarquen.ini"; fi
  # Fairy-Max 5.0b may crash on "computer": it never sees that line.
  local second=("$dir/fairymax.sh" "$dir/fairymax")
  # the same engine, through the same wrapper
  [ "$name" = lag ] && second=("$here/engine_wrapper.sh" "$dir/tarquen2")
  if [ "$name" = custom ] && [ -n "${SERIES_OPPONENT:-}" ]; then
    printf '#!/bin/sh\nexec %s\n' "$SERIES_OPPONENT" >"$dir/fairymax.sh"
  else
    printf '#!/bin/sh\ngrep --line-buffered -v "^computer$" | "%s"\n' "$fairymax" >"$dir/fairymax.sh"
  fi
  chmod +x "$dir/fairymax.sh"

  # Time limit: a game takes at most about two minutes (30 s clocks,
  # increments included, and a draw after 100 or 150 moves).
  local limit=$((games * 200 + 120))
  local start=$SECONDS
  # xboard does not always exit after the match; it is stopped once its
  # final score appears.  setsid makes xvfb-run, Xvfb, xboard and the engines
  # one process group, so that all of them can be ended together.
  HOME="$dir/home" TARQUEN="$tarquen" LOG_DIR="$dir" QUIT_MODE=$(series_quit_mode "$name") LAG_MS=$(series_lag "$name") \
    setsid xvfb-run -a -s "-screen 0 800x600x16" "$xboard" -noGUI \
      -fcp "$here/engine_wrapper.sh" -fd "$dir/tarquen" \
      -scp "${second[0]}" -sd "${second[1]}" \
      -xponder -matchGames "$games" $(series_options "$name") -matchPause 300 -reuseSecond false \
      -autoCallFlag true -testClaims true -saveSettingsOnExit false \
      -saveGameFile "$dir/games.pgn" -debug -nameOfDebugFile "$dir/debug.log" \
      </dev/null >"$dir/xboard.log" 2>&1 &
  watch_series "$dir" $! "$start" "$limit"
}

play_all_series "${all_series[@]}"

status=0
for name in "${all_series[@]}"; do
  python3 "$here/check_match.py" "$output/$name" "$(series_games "$name")" "$(series_quit_mode "$name")" || status=1
done
# The positions file starts with a position in which both sides may castle:
# tarquen must castle there (edit mode gives it the rights).
for name in "${all_series[@]}"; do
  if [ "$name" = positions ]; then
    python3 "$here/check_castling.py" "$output/positions" || status=1
  fi
done
if [ $status -ne 0 ]; then
  echo "match series failed; PGN files and debug logs are kept in $output"
fi
exit $status
