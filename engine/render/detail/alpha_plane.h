#pragma once
// One byte per texel: a texture's alpha alone, for masks that stamps read
// row by row. A quarter of the memory traffic of reading whole texels, which
// matters because each stamp row meets new cache lines of the mask.
#include <cstdint>

#include "engine/render/texture.h"

namespace Engine::detail {

// The alpha plane of `texture` (Width() x Height() bytes, rows like its
// pixels), built on first use and again after the texture changes (its
// ContentVersion moves on). Valid until the next call. Null without pixels.
const uint8_t* AlphaPlane(const Texture& texture);

}  // namespace Engine::detail
