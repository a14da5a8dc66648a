#pragma once
// Turns a decoded image into the RGBA32 texels textures hold, row for row
// (both run bottom-up): RGBA images are copied as they are, RGB ones get an
// opaque alpha.
#include "engine/image/image_data.h"
#include "engine/math/color.h"

namespace Engine {

// `out` holds image.width * image.height texels.
void ExpandToRgba32(const ImageData& image, Color32* out);

}  // namespace Engine
