/*
 * Widens 8-bit pixels into Color32 texels in storage order, assuming no padding between rows.
 */
#include "engine/image/rgba_pixels.h"

#include <cstring>

namespace Engine {

static_assert(sizeof(Color32) == 4, "RGBA rows are copied straight into texels");

void ExpandToRgba32(const ImageData& image, Color32* out) {
  const uint8_t* in = image.pixels.data();
  const size_t count = size_t(image.width) * size_t(image.height);
  if (image.channels == 4) {
    std::memcpy(out, in, count * 4);
    return;
  }
  // For RGB, texel 2 comes from bytes 6 to 8.
  for (size_t i = 0; i < count; ++i, in += image.channels) out[i] = Color32(in[0], in[1], in[2], 255);
}

}  // namespace Engine
