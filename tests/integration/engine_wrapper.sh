#!/usr/bin/env bash
# Started by xboard as the first engine: runs tarquen, keeps a copy of all it
# prints and its exit status, one file set per process, in LOG_DIR.
# QUIT_MODE=eof turns the GUI's "quit" into the end of input, so that the
# engine leaves its command loop normally and prints its allocation counters;
# QUIT_MODE=pass hands "quit" on unchanged.
set -u
log="$LOG_DIR/engine-$$"
if [ "$QUIT_MODE" = eof ]; then
  sed -u -n '/^quit$/q;p' | "$TARQUEN" 2>"$log.err" | tee -p "$log.out"
  status=${PIPESTATUS[1]}
else
  "$TARQUEN" 2>"$log.err" | tee -p "$log.out"
  status=${PIPESTATUS[0]}
fi
echo "$status" >"$log.status"
