#!/bin/sh
# Under a virtual display with no window manager: the window's size comes
# from the user's settings file, F11 fills the screen and a second F11
# gives the window back, and the game's layout (the screen image an F12
# screenshot saves) follows the window's real size both ways; the last F11
# is remembered by the next start, and --windowed overrides it.
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/e2e/window_fullscreen.sh build/debug/game/marrowfen
set -eu
program=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/marrowfen-fullscreen.XXXXXX")
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2> /dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; cat "$tmp/run.log" 2> /dev/null | tail -20; exit 1; }
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME= XDG_PICTURES_DIR=
mkdir -p "$HOME" "$XDG_CONFIG_HOME/marrowfen"
printf 'size = 400x300\n' > "$XDG_CONFIG_HOME/marrowfen/marrowfen.conf"
shots=$HOME/Pictures/Marrowfen/Screenshots

start() {
  : > "$tmp/run.log"
  "$program" --scene s01_MainMenu --data-dir "$tmp/data" "$@" > "$tmp/run.log" 2>&1 &
  pid=$!
  wid=""
  # A sanitizer build on a busy machine can take long to show its first frame.
  for i in $(seq 600); do
    wid=$(xdotool search --class org.marrowfen.Marrowfen 2> /dev/null | head -1) || true
    [ -n "$wid" ] && grep -q "First frame presented" "$tmp/run.log" && return 0
    sleep 0.1
  done
  fail "no window"
}
stop() {
  kill "$pid"
  wait "$pid" || true
  pid=""
}
# No window manager gives the window the keyboard: each key is sent to it,
# after the 200 ms SDL takes to act on a new keyboard focus.
press() {
  xdotool windowfocus --sync "$wid"
  sleep 0.3
  xdotool key "$1"
}
real_size() { xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# The width and height of a PNG, from its header.
png_size() { od -An -t u1 -j 16 -N 8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
# Finished screenshots only: a screenshot is written under a temporary name first.
shot_count() { ls "$shots" 2> /dev/null | grep -c '^screenshot-.*\.png$' || true; }
# Waits until the window is $1 and an F12 screenshot, the game's own screen image, is $1 too.
expect_size() {
  for i in $(seq 300); do [ "$(real_size)" = "$1" ] && break; sleep 0.1; done
  [ "$(real_size)" = "$1" ] || fail "the window is $(real_size), not $1"
  n=$(shot_count)
  sleep 0.5  # a few frames at the new size
  press F12
  # A sanitizer build on a busy machine can take seconds to encode the PNG.
  for i in $(seq 600); do [ "$(shot_count)" -gt "$n" ] && break; sleep 0.1; done
  shot=$shots/screenshot-$((n + 1)).png
  [ -f "$shot" ] || fail "no screenshot $shot"
  [ "$(png_size "$shot")" = "$1" ] || fail "the window is $1 but the game laid out $(png_size "$shot")"
}

start
expect_size 400x300
press F11
expect_size 1280x1024
grep -q "Fullscreen by hand (no window manager)" "$tmp/run.log" || fail "no fullscreen by hand"
press F11
expect_size 400x300
press F11
expect_size 1280x1024
stop

# The last F11 left it fullscreen: the next start is fullscreen.
start
expect_size 1280x1024
stop
start --windowed
expect_size 400x300
stop
echo "F11 without a window manager: the window and the layout follow each other both ways"
