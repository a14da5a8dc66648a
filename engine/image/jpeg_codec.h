#pragma once
// JPEG encode and decode through libjpeg(-turbo). Encoding drops alpha;
// decoding yields RGB8. Corrupt data is a failure with a reason.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/image_data.h"

namespace Engine {

class JpegCodec {
 public:
  static constexpr int kMaxDimension = 16384;       // per side
  static constexpr int64_t kMaxPixels = int64_t(8192) * 8192;  // in all

  static bool IsJpeg(std::span<const uint8_t> bytes);
  static bool Decode(std::span<const uint8_t> bytes, ImageData& out, std::string& error);
  // quality 1..100 (clamped). Empty result on failure.
  static std::vector<uint8_t> Encode(const ImageData& image, int quality = 75);
};

}  // namespace Engine
