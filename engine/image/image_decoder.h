#pragma once
// ImageDecoder: decodes PNG or JPEG bytes, chosen by the file signature.
#include <cstdint>
#include <span>
#include <string>

#include "engine/image/image_data.h"

namespace Engine {

class ImageDecoder {
 public:
  static bool Decode(std::span<const uint8_t> bytes, ImageData& out, std::string& error);
};

}  // namespace Engine
