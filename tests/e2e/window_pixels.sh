#!/bin/sh
# Under a virtual display: what the real window shows is the game's own
# screen image, pixel for pixel, after frames that changed only some rows
# (a stroke), frames that changed nothing (not presented at all) and a
# resize (shown whole again). The window is grabbed with xwd and compared
# with the screenshot F12 writes of the same still picture.
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/e2e/window_pixels.sh build/debug/game/marrowfen [surface|texture]
set -e
program=${1:-build/debug/game/marrowfen}
export MARROWFEN_PRESENT=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_PICTURES_DIR="$work/pictures"
mkdir -p "$HOME"
"$program" --scene s04_Painting --size 800x600 --data-dir "$work/data" > "$work/run.log" 2>&1 &
pid=$!
fail() {
  echo "$1"
  cat "$work/run.log"
  kill "$pid" 2> /dev/null || true
  exit 1
}
wid=""
# A sanitizer build on a busy machine can take long to show its first frame.
for i in $(seq 600); do
  wid=$(xdotool search --name Marrowfen 2> /dev/null | head -1) || true
  [ -n "$wid" ] && grep -q "First frame presented" "$work/run.log" && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no window"
sleep 2

# Grabs the window, has the game save its screen image, and compares the two.
shots=0
compare() {
  sleep 1.5  # the picture settles: nothing is presented from here on
  xwd -id "$wid" -out "$work/window.xwd"
  shots=$((shots + 1))
  xdotool key --window "$wid" F12
  for i in $(seq 100); do
    [ "$(grep -c "\[Screenshot\] Saved" "$work/run.log")" -ge "$shots" ] && break
    sleep 0.1
  done
  shot=$(grep "\[Screenshot\] Saved" "$work/run.log" | tail -1 | sed 's/.*Saved //')
  [ -f "$shot" ] || fail "no screenshot after $1"
  ffmpeg -loglevel error -y -i "$work/window.xwd" -f rawvideo -pix_fmt rgb24 "$work/window.rgb"
  ffmpeg -loglevel error -y -i "$shot" -f rawvideo -pix_fmt rgb24 "$work/shot.rgb"
  cmp -s "$work/window.rgb" "$work/shot.rgb" || fail "the window does not show the screen image after $1"
  echo "the window shows the screen image after $1"
}

# A stroke on the page (window points, top-left origin).
xdotool mousemove --window "$wid" 430 110 mousedown 1 mousemove --window "$wid" 470 120 sleep 0.1 \
  mousemove --window "$wid" 500 100 sleep 0.1 mousemove --window "$wid" 460 130 sleep 0.1 mouseup 1
compare "a stroke"
xdotool windowsize "$wid" 700 500
compare "a resize"
kill "$pid"
wait "$pid" || true
