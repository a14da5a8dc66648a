#!/bin/sh
# Under a virtual display: opens the painting scene in a real window, picks
# the marker and draws with the mouse button held, then ends the window
# while the button is still down, one of three ways:
#   windowclose  the X window is destroyed from outside (xdotool windowclose)
#   windowkill   the X server drops the program's connection (xdotool windowkill)
#   term         SIGTERM
# The program must exit 0 and the line must be saved.
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/fault/window_close.sh PROGRAM DIR MODE
set -e
program=$1; dir=$2; mode=$3
rm -rf "$dir"; mkdir -p "$dir"
log="$dir/run.log"
"$program" --scene s04_Painting --size 512x384 --data-dir "$dir/data" > "$log" 2>&1 &
pid=$!
wid=""
# A sanitizer build on a busy machine can take most of a minute to show its first frame.
for i in $(seq 900); do
  wid=$(xdotool search --name Marrowfen 2>/dev/null | head -1) || true
  [ -n "$wid" ] && grep -q "painting complete" "$log" && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window"; cat "$log"; kill -9 "$pid"; exit 1; }
sleep 1.2  # the tools slide in
# Window points, top-left origin: the marker is the second tool; the line
# runs left of the walrus's body, where the background region is.
xdotool mousemove --window "$wid" 35 141 click 1 sleep 0.3 \
  mousemove --window "$wid" 130 223 mousedown 1 sleep 0.1 mousemove --window "$wid" 150 223 sleep 0.1 \
  mousemove --window "$wid" 200 223
sleep 0.3
case $mode in
  windowclose) xdotool windowclose "$wid" ;;
  windowkill) xdotool windowkill "$wid" ;;
  term) kill -TERM "$pid" ;;
esac
# A hang is killed after 30 s and fails.
for i in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -9 "$pid" 2>/dev/null && echo "still running after 30 s"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "exit code $rc"; grep -v '^debug' "$log" | tail -20; exit 1; }
[ -s "$dir/data/Store/Colonel_Wemby-0-0.png" ] || { echo "the line was not saved"; grep -v '^debug' "$log" | tail -20; exit 1; }
echo "$mode: exit 0, line saved"
