#!/bin/sh
# Writes the video player's test clips: 10 frames at 10 fps, 16x16, frame n
# filled with red = 20n (so a test can tell frames apart), and a file that
# is not a video at all.
set -e
out="$(dirname "$0")/../../tests/fixtures/video"
mkdir -p "$out"
ffmpeg -loglevel error -y -f lavfi -i "color=c=black:s=16x16:r=10:d=1,format=rgb24,geq=r='N*20':g='128':b='0'" \
  -c:v libvpx-vp9 -lossless 1 -pix_fmt yuv444p "$out/ten_frames.webm"
printf 'this is not a video file\n' > "$out/not_a_video.webm"
