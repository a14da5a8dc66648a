#pragma once
// The bucket fill's row: one opaque colour written where the region map's
// texel under each pixel equals the origin's colour, every other pixel left
// as it was. Vector versions (AVX2 where the CPU has it, SIMD128 in a
// WebAssembly build for it) give the same bytes as the portable loop.
#include <cstdint>

namespace FernHall::Games::Painting::Tools::detail {

// dst[i] = colour where region[i] == origin, for i in [0, n).
void FillWhereEqual(uint32_t* dst, const uint32_t* region, int n, uint32_t origin, uint32_t colour);

}  // namespace FernHall::Games::Painting::Tools::detail
