#!/bin/sh
# Every screenshot the installed metainfo names is in desktop/screenshots/
# (made by tools/screenshots/make_screenshots.sh), at the size it states, and
# its address is under the metainfo's homepage.
#   tests/install/metainfo_screenshots.sh build/debug
set -eu
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
metainfo=$build/desktop/org.marrowfen.Marrowfen.metainfo.xml
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
[ -n "$homepage" ] || fail "no homepage in $metainfo"
count=0
for image in $(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\1x\2=\3|p' "$metainfo"); do
  size=${image%%=*}
  url=${image#*=}
  case $url in "$homepage"screenshots/*) ;; *) fail "$url is not under $homepage";; esac
  png=$source/desktop/screenshots/${url##*/}
  [ -f "$png" ] || fail "$url has no file $png"
  real=$(od -An -t u1 -j 16 -N 8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$real" = "$size" ] || fail "$png is $real, the metainfo says $size"
  count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no screenshots in $metainfo"
echo "$count screenshots named by the metainfo are in desktop/screenshots"
