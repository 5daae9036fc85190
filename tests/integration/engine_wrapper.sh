#!/usr/bin/env bash
# Started by xboard as the first engine: runs tarquen, keeps a copy of all it
# prints and its exit status, one file set per process, in LOG_DIR.
# QUIT_MODE=eof turns the GUI's "quit" into the end of input, so that the
# engine leaves its command loop normally and prints its allocation counters;
# QUIT_MODE=pass hands "quit" on unchanged.
# ENGINE_RUNNER (e.g. wine) runs TARQUEN; the "\r\n" line ends of a Windows
# program then become "\n", as the runtime of a Windows GUI reads them.
set -u
log="$LOG_DIR/engine-$$"
engine() {
  if [ -n "${ENGINE_RUNNER:-}" ]; then
    $ENGINE_RUNNER "$TARQUEN" 2>"$log.err" | sed -u 's/\r$//'
    return "${PIPESTATUS[0]}"
  fi
  "$TARQUEN" 2>"$log.err"
}
if [ "$QUIT_MODE" = eof ]; then
  sed -u -n '/^quit$/q;p' | engine | tee -p "$log.out"
  status=${PIPESTATUS[1]}
else
  engine | tee -p "$log.out"
  status=${PIPESTATUS[0]}
fi
echo "$status" >"$log.status"
