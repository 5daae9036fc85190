# Shared by the match scripts (sourced): watching a headless xboard match,
# playing a series again when Fairy-Max crashed, and playing every series
# side by side.  The sourcing script defines run_series NAME, which starts
# xboard in its own process group and calls watch_series, and sets $output.

# watch_series DIR GROUP START LIMIT: waits until xboard logs its final
# score, then ends the whole process group (xvfb-run, Xvfb, xboard, the
# engines).  A series that runs past LIMIT seconds, or whose debug log stays
# the same for two minutes (xboard or an engine hangs), is marked as hung.
watch_series() {
  local dir=$1 group=$2 start=$3 limit=$4
  local size=-1 still=0 now
  while kill -0 "$group" 2>/dev/null; do
    if grep -q 'final score' "$dir/xboard.log" 2>/dev/null; then
      sleep 3
      break
    fi
    if [ $((SECONDS - start)) -gt "$limit" ]; then
      echo "timeout after $limit s" >"$dir/hung"
      break
    fi
    now=$(stat -c %s "$dir/debug.log" 2>/dev/null || echo 0)
    if [ "$now" = "$size" ]; then
      still=$((still + 1))
      if [ "$still" -ge 120 ]; then
        echo "no progress for 120 s (debug log unchanged at $(tail -1 "$dir/debug.log" 2>/dev/null | cut -c1-100))" >"$dir/hung"
        break
      fi
    else
      size=$now
      still=0
    fi
    sleep 1
  done
  kill -TERM -- "-$group" 2>/dev/null
  sleep 2
  kill -KILL -- "-$group" 2>/dev/null
  wait "$group" 2>/dev/null
  echo "$((SECONDS - start))" >"$dir/seconds"
}

# Fairy-Max 5.0b now and then dies of a segmentation fault, and xboard then
# waits for it for ever.  A series in which the opponent crashed says
# nothing about tarquen: it is played once more (the first attempt is kept).
run_series_with_retry() {
  run_series "$1"
  if grep -q '^[0-9]* <second: Segmentation fault' "$output/$1/debug.log" 2>/dev/null; then
    echo "series $1: Fairy-Max crashed; playing the series again"
    rm -rf "$output/$1.fairymax-crashed"
    mv "$output/$1" "$output/$1.fairymax-crashed"
    run_series "$1"
  fi
}

# play_all_series NAME...: every series at once, each with its retry.
play_all_series() {
  mkdir -p "$output"
  local pids=() name pid
  for name in "$@"; do
    run_series_with_retry "$name" &
    pids+=($!)
    sleep 3  # xvfb-run -a picks a free display; do not race for it
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
}
