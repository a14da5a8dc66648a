#pragma once
// Traces outline loops around the pixels of an image region whose alpha is
// above a threshold, for sprite physics shapes. Outer loops run
// counter-clockwise, holes clockwise; straight runs are merged and the loops
// simplified to within `tolerance` pixels. Points are in pixels relative to
// the region's bottom-left corner.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine::detail {

std::vector<std::vector<Vector2>> TraceOutlines(const Color32* pixels, int stride, int width, int height,
                                                uint8_t alphaThreshold, float tolerance = 1.0f);

}  // namespace Engine::detail
