#!/usr/bin/env bash
# Cross-compiles tarquen.exe with mingw-w64, checks that it needs no DLL
# outside Windows itself, and prepares a scratch wine prefix for the tests.
#   windows_setup.sh SOURCE_DIR WINDOWS_BUILD_DIR WINEPREFIX
set -euo pipefail

source_dir=$1
build=$2
export WINEPREFIX=$3
export WINEDEBUG=-all

cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)
for exe in "$build/tarquen.exe" "$build/tarquen-bench.exe"; do
  [ -f "$exe" ] || { echo "missing $exe"; exit 1; }
  # Static linking: only system DLLs may be imported.
  dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  echo "$(basename "$exe") imports: $(echo $dlls)"
  if grep -q -E 'libstdc|libgcc|libwinpthread|mingw' <<<"$dlls"; then
    echo "$exe is not statically linked"
    exit 1
  fi
done

# The first wine start creates the prefix and is slow; do it once here so
# the transcript tests can run in parallel.
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || wine cmd /c exit >/dev/null 2>&1 || true
output=$(printf 'xboard\nping 1\nquit\n' | wine "$build/tarquen.exe" 2>&1 | tr -d '\r')
wineserver -k >/dev/null 2>&1 || true
grep -q '^pong 1$' <<<"$output" || { echo "tarquen.exe does not answer under wine:"; echo "$output"; exit 1; }
echo "tarquen.exe runs under wine"
