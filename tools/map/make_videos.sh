#!/bin/sh
# Writes each character's short thank-you video into content/map/videos/:
# 3 seconds at 15 fps, 320x180, the character's portrait (from
# make_map_art.py) hopping across a sunny backdrop. VP9 in WebM.
set -e
here="$(dirname "$0")"
art="$here/../../content/map"
out="$art/videos"
mkdir -p "$out"
for entry in Colonel_Wemby:0xF6D9A8 Dusk:0xD9C8F0 Nib:0xC8EEC0 Quibble:0xFFF0B0 Rumble:0xF2CDB8 Tansy:0xFFD6E4 Zephyr:0xC8E8FA; do
  name="${entry%%:*}"
  colour="${entry#*:}"
  ffmpeg -loglevel error -y -f lavfi -i "color=c=$colour:s=320x180:r=15:d=3" -loop 1 -i "$art/portrait_$name.png" \
    -filter_complex "[0]drawbox=x=0:y=150:w=320:h=30:color=0x7CC870:t=fill,drawbox=x=20:y=20:w=50:h=50:color=0xFFE060:t=fill[bg];[1]scale=110:110[p];[bg][p]overlay=x='10+t*60':y='40-abs(sin(t*4))*35':shortest=1" \
    -frames:v 45 -c:v libvpx-vp9 -b:v 120k -pix_fmt yuv420p "$out/$name.webm"
done
