#!/usr/bin/env bash
# Match series of tarquen against Fairy-Max under xboard, one set per value of
# the time_adjust setting and per time control, to choose the clock share of
# the shipped settings file.
#   time_share_series.sh TARQUEN OUTPUT_DIR GAMES "ADJUST..." "CONTROL..." [COPIES]
# CONTROL is a list of xboard time-control options with '_' for blanks, e.g.
# "-tc_0:10_-inc_0.1 -mps_40_-tc_0:30".  Every (adjust, control) pair is
# played by tools/clock_series.sh as COPIES series (default 1) of GAMES games
# each in OUTPUT_DIR/<adjust>_<n>/, all pairs side by side, from the openings
# of tests/integration/openings.pgn.  Its report for every pair: the score
# with its standard error, the time losses, the clock left and the time per
# move by phase.
set -u
tarquen=$1 output=$2 games=$3
read -r -a adjusts <<<"$4"
read -r -a controls <<<"$5"
copies=${6:-1}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$output"

pids=()
for adjust in "${adjusts[@]}"; do
  n=0
  for control in "${controls[@]}"; do
    n=$((n + 1))
    dir="$output/${adjust}_$n"
    mkdir -p "$dir"
    sed "s/^\*time_adjust .*/*time_adjust $adjust/" "$here/../examples/tarquen.ini" >"$dir/tarquen.ini"
    echo "time_adjust $adjust, ${control//_/ }" >"$dir/control"
    SERIES_INI="$dir/tarquen.ini" bash "$here/clock_series.sh" xboard "$tarquen" "$dir" "$games" "$copies" \
      "${control//_/ } -adjudicateDrawMoves 100" >"$dir/report" 2>&1 &
    pids+=($!)
    sleep $((3 * copies))
  done
done
for pid in "${pids[@]}"; do wait "$pid"; done
for dir in "$output"/*_*/; do
  echo "== $(cat "$dir/control")"
  cat "$dir/report"
done
