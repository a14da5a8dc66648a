#pragma once
// Fills runs of pixels with one colour: the frame clears of the screen and of
// camera targets, which touch every pixel of a large image each frame.
#include <cstddef>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace Engine {
class Texture;
}

namespace Engine::detail {

void FillPixels(Color32* pixels, size_t count, Color32 colour);
// Fills the pixels of `region` (cut to the texture) and marks them changed.
void FillRect(Texture& texture, const RectInt& region, Color32 colour);

}  // namespace Engine::detail
