#!/bin/sh
# Builds and runs the image decoder fuzzer (not part of CI):
#   tests/fuzz/build.sh [seconds]
# Needs clang with libFuzzer. Seeds come from small PNG and JPEG files made by
# the codecs themselves; findings land in build/fuzz/.
set -e
cd "$(dirname "$0")/../.."
out=build/fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. \
  tests/fuzz/image_decoder_fuzz.cpp engine/image/png_codec.cpp engine/image/jpeg_codec.cpp \
  engine/image/image_decoder.cpp -lpng -ljpeg -o "$out/image_decoder_fuzz"
clang++ -std=c++20 -O1 -I. tests/fuzz/make_seeds.cpp engine/image/png_codec.cpp engine/image/jpeg_codec.cpp \
  -lpng -ljpeg -o "$out/make_seeds"
"$out/make_seeds" "$out/corpus"
"$out/image_decoder_fuzz" -max_total_time="${1:-180}" -max_len=65536 -rss_limit_mb=2048 \
  -artifact_prefix="$out/" "$out/corpus"
