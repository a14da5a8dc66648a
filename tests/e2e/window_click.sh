#!/bin/sh
# By hand, under a virtual display: opens the demo in a real window, clicks
# its button with xdotool and grabs the window with xwd.
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/e2e/window_click.sh build/debug/game/marrowfen
# Needs the Debian packages xdotool and x11-apps.
set -e
program=${1:-build/debug/game/marrowfen}
"$program" --scene EngineDemo --size 640x480 --frames 240 --screenshot window_after.png > window_click.log 2>&1 &
pid=$!
sleep 1.5
wid=$(xdotool search --name Marrowfen | head -1)
xdotool mousemove --window "$wid" 320 390 click 1
sleep 0.5
xwd -id "$wid" -out window.xwd
wait $pid
grep -q "\[EngineDemo\] Button clicked 1" window_click.log && echo "clicked" || { cat window_click.log; exit 1; }
