#!/bin/sh
# Builds the libFuzzer targets, one per loader of outside data, and runs
# each for SECONDS (default 180), two at a time:
#   tests/fuzz/build.sh [SECONDS] [TARGET...]
# Needs clang with its libFuzzer runtime. The fuzz build (build/fuzz) builds
# only the libraries the loaders need, with AddressSanitizer and
# UndefinedBehaviorSanitizer. Each corpus starts from the checkout's own
# files of its kind (and small PNG/JPEG files made by the codecs) and grows
# in build/fuzz/corpus/TARGET; logs go to build/fuzz/logs, findings to
# build/fuzz/findings. Exits 1 when a target found a crash.
set -e
cd "$(dirname "$0")/../.."
seconds=${1:-180}
[ $# -gt 0 ] && shift
targets=${*:-"image_decoder_fuzz saved_canvas_fuzz audio_clip_fuzz audio_config_fuzz brush_fuzz page_config_fuzz
  catalog_fuzz script_fuzz stroke_record_fuzz replay_link_fuzz user_dirs_fuzz message_catalogue_fuzz"}
out=build/fuzz
# Build type None: only the fuzz flags (-O1), none of the debug build's extra -O2.
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None -DMARROWFEN_FUZZ=ON \
  -DMARROWFEN_TESTS=OFF >/dev/null
cmake --build "$out" --target fuzzers -j "${JOBS:-$(nproc)}"

# Seeds: what each loader meets in the checkout.
seeds="$out/seeds"
rm -rf "$seeds"
for t in $targets; do mkdir -p "$seeds/$t" "$out/corpus/$t"; done
mkdir -p "$out/logs" "$out/findings" "$out/codec_seeds"
"$out/tests/fuzz/make_seeds" "$out/codec_seeds"
copy() {  # copy TARGET FILES...: files of up to 64 KB into the target's seeds
  t=$1; shift
  [ -d "$seeds/$t" ] || return 0
  for f in "$@"; do
    [ -f "$f" ] && [ "$(wc -c < "$f")" -le 65536 ] && cp "$f" "$seeds/$t/$(echo "$f" | tr / _)"
  done
  return 0
}
copy image_decoder_fuzz "$out"/codec_seeds/* content/painting/ui/dot.png tests/fixtures/pages/small.png
copy saved_canvas_fuzz "$out"/codec_seeds/*.png tests/fixtures/pages/small.png
copy audio_clip_fuzz $(find content/audio tests/fixtures/audio -name '*.wav' -o -name '*.ogg')
copy audio_config_fuzz content/audio/configs/*.json
copy brush_fuzz content/brushes/*.json $(find tests/fixtures/brushes -name '*.json')
copy page_config_fuzz $(find content/pages tests/fixtures/pages -name '*.json')
copy catalog_fuzz content/catalog.json content/audio/audio_catalog.json tests/fixtures/pages/catalog.json
copy script_fuzz tests/e2e/*.json
copy stroke_record_fuzz tests/fixtures/replays/*.strokes
copy replay_link_fuzz tests/fixtures/replays/*.json
copy user_dirs_fuzz tests/fixtures/user_dirs/*
# The game's own catalogues, compiled from po/ as the build does.
if [ -d "$seeds/message_catalogue_fuzz" ] && command -v msgfmt > /dev/null; then
  for po in po/*.po; do msgfmt -o "$seeds/message_catalogue_fuzz/$(basename "$po" .po).mo" "$po"; done
fi

# Two at a time; each prints its last status line.
run() {
  t=$1
  LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp" "$out/tests/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$out/findings/$t-" "$out/corpus/$t" "$seeds/$t" > "$out/logs/$t.log" 2>&1
  rc=$?
  echo "[fuzz] $t: $(grep -E '^#[0-9]+' "$out/logs/$t.log" | tail -1 | cut -c1-100) (exit $rc)"
  return $rc
}
failed=0
set -- $targets
while [ $# -gt 0 ]; do
  run "$1" & a=$!
  b=""
  if [ $# -gt 1 ]; then run "$2" & b=$!; fi
  wait $a || failed=1
  [ -n "$b" ] && { wait $b || failed=1; }
  shift; [ $# -gt 0 ] && shift
done
[ "$failed" -eq 0 ] || { echo "[fuzz] a target failed; see $out/logs and $out/findings"; exit 1; }
echo "[fuzz] no target found a fault in $seconds s each"
