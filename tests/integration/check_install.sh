#!/usr/bin/env bash
# Installs the build into a scratch root and builds the Debian package, then
# checks what both contain and that the installed engine runs.
#   check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarquen-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The engine must start, answer and end on "quit".
check_engine_runs() {
  local engine=$1 output
  output=$(cd "$scratch" && printf 'xboard\nping 5\nquit\n' | "$engine")
  grep -q '^pong 5$' <<<"$output" || fail "$engine does not answer ping"
  grep -q 'tarquen terminating!' <<<"$output" || fail "$engine does not end on quit"
}

# Started from an empty folder, with no settings file of the user, the
# installed engine reads the settings file installed beside it.
check_reads_installed_settings() {
  local engine=$1 installed=$2 folder output
  folder=$(mktemp -d "$scratch/empty.XXXXXX")
  output=$(cd "$folder" && printf 'xboard\nnew\nquit\n' | XDG_CONFIG_HOME="$folder/no-config" "$engine")
  grep -qxF "$installed found. Loading values....   " <<<"$output" ||
    fail "$engine started in an empty folder does not read $installed"
  grep -qxF "[tarquen] time adjust  = 70 (default)" <<<"$output" ||
    fail "$engine does not take time_adjust from $installed"
}

# Every key of the example settings file and every option is in the manual
# (gzipped).
check_manual() {
  local page=$1 key option
  page=$(mktemp "$scratch/manual.XXXXXX")
  gzip -dc "$1" >"$page" || fail "$1 is not gzipped"
  grep -q '^\.TH TARQUEN 6 ' "$page" || fail "$page has no TARQUEN(6) title"
  for section in NAME SYNOPSIS OPTIONS COMMANDS SETTINGS FILES; do
    grep -q "^\.SH $section" "$page" || fail "manual page lacks section $section"
  done
  for key in $(grep -o '^\*[A-Za-z_]*' "$source_dir/examples/tarquen.ini" | tr -d '*' | sort -u); do
    grep -q "$key" "$page" || fail "settings key $key is not in the manual page"
  done
  for option in 3 6 12 22 32 82 164; do
    grep -q -- "-hash\\\\-$option" "$page" || fail "option -hash-$option is not in the manual page"
  done
}

[ -f "$source_dir/examples/tarquen.ini" ] || fail "examples/tarquen.ini is missing"

echo "== make install into a scratch root (DESTDIR, prefix /usr/local)"
root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr/local >/dev/null
for file in usr/local/bin/tarquen usr/local/share/man/man6/tarquen.6.gz usr/local/share/tarquen/tarquen.ini \
            usr/local/share/doc/tarquen/README.md usr/local/share/doc/tarquen/copyright \
            usr/local/share/doc/tarquen/changelog.gz; do
  [ -f "$root/$file" ] || fail "installed tree lacks $file"
done
[ -x "$root/usr/local/bin/tarquen" ] && check_engine_runs "$root/usr/local/bin/tarquen" &&
  check_reads_installed_settings "$root/usr/local/bin/tarquen" "$root/usr/local/share/tarquen/tarquen.ini"
[ -f "$root/usr/local/share/man/man6/tarquen.6.gz" ] && check_manual "$root/usr/local/share/man/man6/tarquen.6.gz"
unexpected=$(cd "$root" && find . -type f | grep -v -E '^\./usr/local/(bin/tarquen|share/man/man6/tarquen\.6\.gz|share/tarquen/tarquen\.ini|share/doc/tarquen/(README\.md|copyright|changelog\.gz))$' || true)
[ -z "$unexpected" ] || fail "unexpected installed files: $unexpected"

echo "== Debian package"
if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb not installed: package contents not checked"
else
  (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
  deb=$(ls "$scratch"/package/*.deb 2>/dev/null | head -1)
  if [ -z "$deb" ]; then
    fail "cpack made no .deb"
  else
    echo "package $(basename "$deb")"
    contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
    for file in ./usr/bin/tarquen ./usr/share/man/man6/tarquen.6.gz ./usr/share/tarquen/tarquen.ini \
                ./usr/share/doc/tarquen/copyright ./usr/share/doc/tarquen/changelog.gz; do
      grep -qx -- "$file" <<<"$contents" || fail "package lacks $file"
    done
    [ "$(dpkg-deb -f "$deb" Package)" = tarquen ] || fail "package name is not tarquen"
    version=$(dpkg-deb -f "$deb" Version)
    project_version=$(sed -n 's/^project(tarquen VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
    [ "$version" = "$project_version" ] || fail "package version $version is not $project_version"
    [ "$(dpkg-deb -f "$deb" Section)" = misc ] || fail "package section is not misc"
    changelog_version=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/tarquen/changelog.gz |
                        gzip -dc | sed -n '1s/^tarquen (\([^)]*\)).*/\1/p')
    [ "$changelog_version" = "$project_version" ] || fail "changelog version $changelog_version is not $project_version"
    if command -v lintian >/dev/null; then
      errors=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep '^E:' || true)
      [ -z "$errors" ] || fail "lintian reports errors: $errors"
    else
      echo "lintian not installed: the package was not checked by it"
    fi
    dpkg-deb -x "$deb" "$scratch/unpacked"
    check_engine_runs "$scratch/unpacked/usr/bin/tarquen"
    check_reads_installed_settings "$scratch/unpacked/usr/bin/tarquen" "$scratch/unpacked/usr/share/tarquen/tarquen.ini"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures installation check(s) failed"
  exit 1
fi
echo "installation and package checks passed"
