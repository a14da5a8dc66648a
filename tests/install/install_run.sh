#!/bin/sh
# Installs the build into a temporary prefix, checks every file a desktop
# needs is in its standard place, and runs the installed program headless
# from there, after moving the prefix too; without its content it must stop
# with one line naming where it looked.
#   tests/install/install_run.sh build/debug
set -eu
build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/marrowfen-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/usr" > /dev/null
id=org.marrowfen.Marrowfen
share=$tmp/usr/share
for f in bin/marrowfen share/marrowfen/catalog.json share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/man/man6/marrowfen.6.gz share/doc/marrowfen/copyright \
         share/icons/hicolor/scalable/apps/$id.svg etc/marrowfen.conf; do
  [ -f "$tmp/usr/$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size} px icon"
  # The PNG header's width must be the folder's size.
  width=$(od -An -t u1 -j 16 -N 4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  [ "$width" = "$size" ] || fail "$png is $width px wide"
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$share/applications/$id.desktop" || fail "desktop entry"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --strict "$share/metainfo/$id.metainfo.xml" > "$tmp/validate.txt" ||
    fail "metainfo: $(cat "$tmp/validate.txt")"
fi
zcat "$share/man/man6/marrowfen.6.gz" | grep -q "^\.TH MARROWFEN 6" || fail "man page"

# A run from the prefix, then from the prefix moved elsewhere: the content
# is found beside the program, not in the checkout or the system's data
# folders ($XDG_DATA_DIRS points nowhere).
run() {
  prefix=$1
  shift
  env XDG_DATA_DIRS="$tmp/nowhere" HOME="$tmp/home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
    "$prefix/bin/marrowfen" --headless --size 320x240 --frames 20 --data-dir "$tmp/data" "$@"
}
run "$tmp/usr" --screenshot "$tmp/shot.png" --log "$tmp/run.log" 2> /dev/null || fail "installed run"
grep -q "content from $tmp/usr/share/marrowfen" "$tmp/run.log" || fail "content not from the prefix: $(head -1 "$tmp/run.log")"
[ -s "$tmp/shot.png" ] || fail "no screenshot"
mv "$tmp/usr" "$tmp/moved"
run "$tmp/moved" --log "$tmp/run.log" 2> /dev/null || fail "moved run"
grep -q "content from $tmp/moved/share/marrowfen" "$tmp/run.log" || fail "moved content: $(head -1 "$tmp/run.log")"
# --log starts its file afresh: the first run's lines are gone.
! grep -q "content from $tmp/usr/" "$tmp/run.log" || fail "the log file kept the previous run"

rm -r "$tmp/moved/share/marrowfen"
status=0
run "$tmp/moved" 2> "$tmp/err.txt" || status=$?
[ "$status" = 2 ] || fail "missing content exits $status, not 2"
grep -q "cannot find the game content.*looked in $tmp/moved/share/marrowfen, $tmp/nowhere/marrowfen" "$tmp/err.txt" ||
  fail "missing content: $(cat "$tmp/err.txt")"

# The README's uninstall step takes away every file the install put there.
cmake --install "$build" --prefix "$tmp/again" > /dev/null
grep -q "^$tmp/again/" "$build/install_manifest.txt" || fail "the manifest is not the last install's"
xargs -d '\n' rm -f < "$build/install_manifest.txt"
left=$(find "$tmp/again" ! -type d)
[ -z "$left" ] || fail "left after uninstalling: $left"
echo "installed program ran from $tmp/usr and from a moved prefix, and uninstalled"

