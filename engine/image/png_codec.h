#pragma once
// PNG encode and decode through libpng. Decoding accepts any PNG colour type
// and bit depth and yields RGB8 or RGBA8; a file that is not a valid PNG is a
// failure with a reason, never a crash and never a half-filled image.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/image_data.h"

namespace Engine {

struct PngEncodeOptions {
  // zlib level 0..9. Level 1 with the SUB filter and run-length matching is
  // about 5x faster than libpng's default on painted canvases (flat areas,
  // soft strokes), at about 1.06x its file size.
  int compressionLevel = 1;
  bool subFilterOnly = true;   // false: let libpng choose its filters (its default)
  bool runLengthOnly = true;   // zlib's Z_RLE strategy; false: its default strategy
};

class PngCodec {
 public:
  // Largest width or height, and pixel count, accepted from a file: a header
  // may claim any size, and the pixels are allocated before they are read.
  static constexpr int kMaxDimension = 16384;
  static constexpr int64_t kMaxPixels = int64_t(8192) * 8192;

  static bool IsPng(std::span<const uint8_t> bytes);
  // On failure `out` is left empty and `error` says why.
  static bool Decode(std::span<const uint8_t> bytes, ImageData& out, std::string& error);
  // Empty result on failure (bad image data).
  static std::vector<uint8_t> Encode(const ImageData& image, const PngEncodeOptions& options = {});
};

}  // namespace Engine
