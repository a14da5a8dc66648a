#pragma once
// Copies a decoded image (RGB8 or RGBA8, row 0 at the bottom) into a
// texture of the same size, reallocating the texture when its size differs.
#include "engine/image/image_data.h"

namespace Engine {
class Texture2D;
}

namespace FernHall::Games::Painting::detail {

void CopyImageInto(const Engine::ImageData& image, Engine::Texture2D& texture);

}  // namespace FernHall::Games::Painting::detail
