#pragma once
// Large pixel stores kept for reuse. A texture made where a large one was
// just freed (a kept picture layer, a draw's kept source, a screen grab)
// takes that memory instead of fresh pages from the system, which would be
// zeroed and faulted in one by one inside the frame that needs them. Small
// stores are simply freed; a few large ones are kept, the oldest let go.
#include <cstddef>
#include <vector>

#include "engine/math/color.h"

namespace Engine::detail::PixelPool {

// Empty storage with room for at least `count` pixels when the pool holds
// one large enough (and not far larger), else empty storage with no room.
std::vector<Color32> Take(size_t count);
// Storage a texture no longer needs.
void Give(std::vector<Color32>&& pixels);
// Pixels' room held by the pool now.
size_t KeptPixels();

}  // namespace Engine::detail::PixelPool
