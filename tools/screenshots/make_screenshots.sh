#!/bin/sh
# Takes the software-centre screenshots listed in the metainfo
# (desktop/org.marrowfen.Marrowfen.metainfo.xml.in) from headless runs of
# the game, each playing one script of this folder, into desktop/screenshots/
# at 1280x720 (16:9, the size software centres show best). Headless runs
# use a virtual clock and a fixed seed, so the same build makes the same
# pictures; the project's site publishes them at the metainfo's addresses.
#   tools/screenshots/make_screenshots.sh [PROGRAM]   (default build/release/game/marrowfen)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=${1:-$root/build/release/game/marrowfen}
out=$root/desktop/screenshots
tmp=$(mktemp -d "${TMPDIR:-/tmp}/marrowfen-screenshots.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
# name, scene, script: one screenshot each, written after the script's last step.
while read -r name scene; do
  env HOME="$tmp/home" XDG_CONFIG_HOME= XDG_DATA_HOME= \
    "$program" --headless --size 1280x720 --scene "$scene" --data-dir "$tmp/data-$name" \
    --script "$here/$name.json" --screenshot "$out/$name.png" --log "$tmp/$name.log" 2> /dev/null ||
    { echo "[screenshots] $name failed:"; tail -5 "$tmp/$name.log"; exit 1; }
  echo "[screenshots] $out/$name.png"
done <<LIST
title s01_MainMenu
painting s04_Painting
book s05_Book
LIST
