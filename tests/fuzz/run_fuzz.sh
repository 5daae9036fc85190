#!/usr/bin/env bash
# Runs the command-loop fuzz target for a bounded time.
#   run_fuzz.sh BUILD_DIR SECONDS
# Works in BUILD_DIR/fuzz-run: the engine reads and writes tarquen.ini there,
# new inputs go to a working corpus there (the repository corpus is only
# read), and findings are written there as crash-*, leak-*, timeout-* files.
# Exits non-zero on any finding.
set -euo pipefail

build=$(cd "$1" && pwd)
seconds=$2
source_dir=$(cd "$(dirname "$0")" && pwd)
fuzzer="$build/tests/fuzz/tarquen-fuzz"
work="$build/fuzz-run"

[ -x "$fuzzer" ] || { echo "no fuzz target at $fuzzer"; exit 1; }
mkdir -p "$work/corpus"
cd "$work"
rm -f crash-* leak-* timeout-* oom-* slow-unit-*

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64:malloc_context_size=20
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

set +e
"$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" -dict="$source_dir/commands.dict" \
  "$work/corpus" "$source_dir/corpus" >"$work/fuzz.log" 2>&1
status=$?
set -e
# The summary: corpus, coverage, speed, and any report.
grep -E '^(INFO: seed corpus|#[0-9]+ *DONE)|stat::|ERROR|SUMMARY|runtime error|Assertion|not zero|Test unit written' \
  "$work/fuzz.log" || true

findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
if [ -n "$findings" ]; then
  echo "fuzzing found a problem; the inputs are kept:"
  echo "$findings"
  exit 1
fi
exit "$status"
