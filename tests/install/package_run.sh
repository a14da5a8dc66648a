#!/bin/sh
# Builds the Debian packages from a build tree twice at once, dated by the
# changelog (SOURCE_DATE_EPOCH), and compares their bytes; installs them
# with dpkg into an empty root, and runs the program headless from the
# installed files. The program's package holds no content, the data
# package (Architecture: all) nothing else; every library the program loads
# must come from a package its Depends names, and lintian (when installed)
# must report no errors in either. Exits 77 (skipped) without Debian's
# packaging tools. The two packs run side by side, so the check of the
# bytes costs the time of one.
#   tests/install/package_run.sh build/debug
set -eu
build=$1
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps objdump; do
  command -v "$tool" > /dev/null || { echo "skipped: no $tool"; exit 77; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/marrowfen-package.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for tool in dpkg-parsechangelog cmp; do
  command -v "$tool" > /dev/null || { echo "skipped: no $tool"; exit 77; }
done
source=$(cd "$(dirname "$0")/../.." && pwd)
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/desktop/changelog" -STimestamp)
export SOURCE_DATE_EPOCH
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1 &
first=$!
cpack --config "$build/CPackConfig.cmake" -B "$tmp/again" > "$tmp/cpack-again.log" 2>&1 ||
  { cat "$tmp/cpack-again.log"; fail "cpack"; }
wait "$first" || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/out/marrowfen_*.deb)
data=$(ls "$tmp"/out/marrowfen-data_*_all.deb)
for d in "$deb" "$data"; do
  cmp "$d" "$tmp/again/$(basename "$d")" || fail "two packs of the same build differ: $(basename "$d")"
done
dpkg-deb -c "$deb" | grep -q "/usr/share/marrowfen/" && fail "the program's package holds content"
dpkg-deb -c "$data" | grep -v "/usr/share/marrowfen/\|/usr/share/doc/marrowfen-data/" | grep -q "^-" &&
  fail "the data package holds more than the content"
[ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "the data package is not Architecture: all"
# Every file is dated by the changelog, not by the packing.
stamp=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)
dpkg-deb -c "$deb" | awk -v s="$stamp" '$4 != s {print; bad=1} END {exit bad}' || fail "files not dated $stamp"

# An empty root with only dpkg's database: the package's own files, nothing else.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=--force-depends
[ "$(id -u)" -eq 0 ] || force="$force,not-root"
PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" $force --log=/dev/null -i "$data" "$deb" > "$tmp/dpkg.log" 2>&1 ||
  { cat "$tmp/dpkg.log"; fail "dpkg -i"; }
program=$root/usr/games/marrowfen
[ -x "$program" ] || fail "no $program"
# The system-wide settings, where a program under /usr reads them, kept across upgrades.
[ -f "$root/etc/marrowfen.conf" ] || fail "no /etc/marrowfen.conf"
[ ! -e "$root/usr/etc" ] || fail "/usr/etc is left in the package"
dpkg-deb -I "$deb" conffiles | grep -qx /etc/marrowfen.conf || fail "/etc/marrowfen.conf is not a conffile"

XDG_DATA_DIRS="$tmp/nowhere" HOME="$tmp/home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
  "$program" --headless --size 320x240 --frames 20 --data-dir "$tmp/data" --screenshot "$tmp/shot.png" \
  --log "$tmp/run.log" 2> /dev/null || fail "installed run"
grep -q "content from $root/usr/share/marrowfen" "$tmp/run.log" || fail "content: $(head -1 "$tmp/run.log")"
[ -s "$tmp/shot.png" ] || fail "no screenshot"

# Each shared library the program links to directly belongs to a package
# that Depends names.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
ldd "$program" > "$tmp/ldd.txt"
for needed in $(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}'); do
  lib=$(awk -v n="$needed" '$1 == n && $3 ~ /^\// {print $3}' "$tmp/ldd.txt")
  [ -n "$lib" ] || fail "$needed is not found"
  owner=$(dpkg -S "$lib" 2> /dev/null || dpkg -S "$(readlink -f "$lib")" 2> /dev/null) || fail "$lib belongs to no package"
  owner=${owner%%:*}
  echo "$depends" | grep -qx "$owner" || fail "$lib comes from $owner, which Depends does not name"
done
echo "$depends" | grep -qx fonts-sil-andika || fail "Depends lacks the font package"
echo "$depends" | grep -qx marrowfen-data || fail "Depends lacks the data package"
[ -n "$(dpkg-deb -f "$deb" Homepage)" ] || fail "no Homepage"

if command -v lintian > /dev/null; then
  lintian --fail-on error "$deb" "$data" > "$tmp/lintian.txt" 2>&1 || { cat "$tmp/lintian.txt"; fail "lintian"; }
fi
echo "packages $(basename "$deb") and $(basename "$data"), the same bytes twice, installed into an empty root and ran from it"
