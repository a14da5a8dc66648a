#!/bin/sh
# Builds the Debian package from a build tree, installs it with dpkg into an
# empty root, and runs the program headless from the installed files. Every
# library the program loads must come from a package its Depends names, and
# lintian (when installed) must report no errors. Exits 77 (skipped) without
# Debian's packaging tools.
#   tests/install/package_run.sh build/debug
set -eu
build=$1
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps objdump; do
  command -v "$tool" > /dev/null || { echo "skipped: no $tool"; exit 77; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/marrowfen-package.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/out/marrowfen_*.deb)

# An empty root with only dpkg's database: the package's own files, nothing else.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=--force-depends
[ "$(id -u)" -eq 0 ] || force="$force,not-root"
PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" $force --log=/dev/null -i "$deb" > "$tmp/dpkg.log" 2>&1 ||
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
[ -n "$(dpkg-deb -f "$deb" Homepage)" ] || fail "no Homepage"

if command -v lintian > /dev/null; then
  lintian --fail-on error "$deb" > "$tmp/lintian.txt" 2>&1 || { cat "$tmp/lintian.txt"; fail "lintian"; }
fi
echo "package $(basename "$deb") installed into an empty root and ran from it"
