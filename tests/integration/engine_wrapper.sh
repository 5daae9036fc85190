#!/usr/bin/env bash
# Started by xboard as the first engine: runs tarquen, keeps a copy of all it
# prints and its exit status, one file set per process, in LOG_DIR.
# QUIT_MODE=eof turns the GUI's "quit" into the end of input, so that the
# engine leaves its command loop normally and prints its allocation counters;
# QUIT_MODE=pass hands "quit" on unchanged.
# ENGINE_RUNNER (e.g. wine) runs TARQUEN; the "\r\n" line ends of a Windows
# program then become "\n", as the runtime of a Windows GUI reads them.
# LAG_MS (optional, milliseconds) delays all the engine prints by that much
# on its way to the GUI, as a slow GUI or system would: every move then costs
# the engine's clock that much more.
set -u
log="$LOG_DIR/engine-$$"
here=$(cd "$(dirname "$0")" && pwd)
lag=${LAG_MS:-0}
engine() {
  if [ -n "${ENGINE_RUNNER:-}" ]; then
    $ENGINE_RUNNER "$TARQUEN" 2>"$log.err" | sed -u 's/\r$//'
    return "${PIPESTATUS[0]}"
  fi
  "$TARQUEN" 2>"$log.err"
}
if [ "$QUIT_MODE" = eof ] && [ "$lag" != 0 ]; then
  sed -u -n '/^quit$/q;p' | engine | tee -p "$log.out" | python3 -u "$here/lag_pipe.py" "$lag"
  status=${PIPESTATUS[1]}
elif [ "$QUIT_MODE" = eof ]; then
  sed -u -n '/^quit$/q;p' | engine | tee -p "$log.out"
  status=${PIPESTATUS[1]}
elif [ "$lag" != 0 ]; then
  engine | tee -p "$log.out" | python3 -u "$here/lag_pipe.py" "$lag"
  status=${PIPESTATUS[0]}
else
  engine | tee -p "$log.out"
  status=${PIPESTATUS[0]}
fi
echo "$status" >"$log.status"
