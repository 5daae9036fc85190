#!/usr/bin/env bash
# Match series of tarquen against Fairy-Max under xboard, one per value of the
# time_adjust setting and per time control, to choose the clock share of the
# shipped settings file.
#   time_share_series.sh TARQUEN OUTPUT_DIR GAMES "ADJUST..." "CONTROL..."
# CONTROL is a list of xboard time-control options with '_' for blanks, e.g.
# "-tc_0:10_-inc_0.1 -mps_40_-tc_0:30".  Every (adjust, control) pair is one
# series in OUTPUT_DIR/<adjust>_<n>/; all of them run side by side.  The
# summary gives tarquen's score with its standard error, the time losses and
# the clock left at the end of the games.
set -u
tarquen=$1 output=$2 games=$3
read -r -a adjusts <<<"$4"
read -r -a controls <<<"$5"
here=$(cd "$(dirname "$0")" && pwd)
example="$here/../examples/tarquen.ini"
mkdir -p "$output"

pids=()
for adjust in "${adjusts[@]}"; do
  n=0
  for control in "${controls[@]}"; do
    n=$((n + 1))
    dir="$output/${adjust}_$n"
    mkdir -p "$dir"
    sed "s/^\*time_adjust .*/*time_adjust $adjust/" "$example" >"$dir/tarquen.ini"
    echo "${control//_/ }" >"$dir/control"
    SERIES_GAMES=$games SERIES_OPTIONS="${control//_/ } -adjudicateDrawMoves 100" SERIES_INI="$dir/tarquen.ini" \
      bash "$here/../tests/integration/xboard_match.sh" "$tarquen" "$dir" custom >"$dir/summary" 2>&1 &
    pids+=($!)
    sleep 3  # xvfb-run -a picks a free display; do not race for it
  done
done
for pid in "${pids[@]}"; do wait "$pid"; done

python3 - "$output" <<'PYTHON'
import glob, math, os, re, sys
for d in sorted(glob.glob(os.path.join(sys.argv[1], "*_*"))):
    summary = open(os.path.join(d, "summary")).read()
    control = open(os.path.join(d, "control")).read().strip()
    m = re.search(r"tarquen \+(\d+) =(\d+) -(\d+)", summary)
    if not m:
        print("%s (%s): no result" % (os.path.basename(d), control))
        continue
    w, dr, l = map(int, m.groups())
    n = w + dr + l
    score = (w + dr / 2) / n if n else 0
    # standard error of the mean score per game
    var = (w * (1 - score) ** 2 + dr * (0.5 - score) ** 2 + l * score ** 2) / n if n else 0
    err = math.sqrt(var / n) if n else 0
    forfeits = re.search(r"forfeits (\d+)", summary).group(1)
    clock = re.search(r"clock left[^\n]*", summary)
    print("time_adjust %-4s %-22s +%d =%d -%d  score %.1f%% +- %.1f%%  time losses %s; %s"
          % (os.path.basename(d).split("_")[0], control, w, dr, l, 100 * score, 100 * err, forfeits,
             clock.group(0) if clock else ""))
PYTHON
