#!/bin/sh
# Under a virtual display: opens the demo in a real window, clicks its button
# with xdotool, checks the click reached the button, and grabs the window
# with xwd when it is installed.
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/e2e/window_click.sh build/debug/game/marrowfen
set -e
program=${1:-build/debug/game/marrowfen}
"$program" --scene EngineDemo --size 640x480 --frames 150 --screenshot window_after.png > window_click.log 2>&1 &
pid=$!
wid=""
# A sanitizer build on a busy machine can take long to show its first frame.
for i in $(seq 600); do
  wid=$(xdotool search --name Marrowfen 2>/dev/null | head -1) || true
  [ -n "$wid" ] && grep -q "First frame presented" window_click.log && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window"; cat window_click.log; kill "$pid"; exit 1; }
# The button sits at the bottom centre of the 640 x 480 demo (window points, top-left origin).
xdotool mousemove --window "$wid" 320 390 click 1
for i in $(seq 30); do
  grep -q "\[EngineDemo\] Button clicked 1" window_click.log && break
  sleep 0.1
done
if command -v xwd > /dev/null; then xwd -id "$wid" -out window.xwd; fi
wait "$pid"
grep -q "\[EngineDemo\] Button clicked 1" window_click.log || { cat window_click.log; exit 1; }
echo "window click reached the button"
