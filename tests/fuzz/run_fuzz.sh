#!/usr/bin/env bash
# Runs fuzz targets for a bounded time, shared equally between them.
#   run_fuzz.sh BUILD_DIR SECONDS [TARGET...]   (default: every target)
# Each target NAME works in BUILD_DIR/fuzz-run/NAME: new inputs go to a
# working corpus there (the repository's corpus-NAME is only read), findings
# are written there as crash-*, leak-*, timeout-*, oom-* files, and the log
# is fuzz.log.  Prints each target's final statistics; exits non-zero on any
# finding.
set -euo pipefail

build=$(cd "$1" && pwd)
seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(xboard uci settings setup differential)
share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64:malloc_context_size=20
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for name in "${targets[@]}"; do
  fuzzer="$build/tests/fuzz/tarquen-fuzz-$name"
  work="$build/fuzz-run/$name"
  [ -x "$fuzzer" ] || { echo "no fuzz target at $fuzzer"; exit 1; }
  mkdir -p "$work/corpus"
  rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*
  dict=()
  [ -f "$source_dir/$name.dict" ] && dict=(-dict="$source_dir/$name.dict")
  echo "== $name: $share s"
  set +e
  (cd "$work" && "$fuzzer" -max_total_time="$share" -timeout=20 -rss_limit_mb=3072 -max_len=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "${dict[@]}" "$work/corpus" "$source_dir/corpus-$name" \
    >"$work/fuzz.log" 2>&1)
  run=$?
  set -e
  # The summary: corpus, coverage, speed, and any report.
  grep -aE '^(INFO: seed corpus|#[0-9]+[[:space:]]+DONE)|stat::(number_of_executed_units|average_exec_per_sec|new_units)|ERROR|SUMMARY|runtime error|Assertion|not zero|refused|failed its|Test unit written' \
    "$work/fuzz.log" || true
  findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  if [ -n "$findings" ]; then
    echo "fuzzing $name found a problem; the inputs are kept:"
    echo "$findings"
    status=1
  elif [ "$run" -ne 0 ]; then
    status=$run
  fi
done
exit "$status"
