#!/bin/sh
# Under a virtual display: the game's window carries the desktop entry's id
# as its class and the game's icon, so the desktop shows the right icon for
# the running game. Run by xvfb-run with the program as argument.
set -eu
program=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/marrowfen-icon.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$program" --scene s01_MainMenu --size 320x240 --frames 90 --data-dir "$tmp/data" > "$tmp/run.log" 2>&1 &
pid=$!
wid=""
for i in $(seq 100); do
  wid=$(xdotool search --class org.marrowfen.Marrowfen 2>/dev/null | head -1) || true
  [ -n "$wid" ] && grep -q "First frame presented" "$tmp/run.log" && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window of class org.marrowfen.Marrowfen"; cat "$tmp/run.log"; kill "$pid"; exit 1; }
xprop -id "$wid" WM_CLASS _NET_WM_ICON > "$tmp/props.txt"
wait "$pid"
grep -q 'WM_CLASS(STRING) = "org.marrowfen.Marrowfen", "org.marrowfen.Marrowfen"' "$tmp/props.txt" ||
  { head -3 "$tmp/props.txt"; exit 1; }
grep -q "_NET_WM_ICON(CARDINAL) = .*Icon (128 x 128)" "$tmp/props.txt" ||
  { echo "no 128 px window icon:"; head -c 300 "$tmp/props.txt"; exit 1; }
! grep -q "No window icon" "$tmp/run.log" || { grep "No window icon" "$tmp/run.log"; exit 1; }
echo "window class and icon set"
