#pragma once
// The hot loop of brush stamping: one row of a stamp whose brush texture is
// sampled bilinearly (clamped), optionally confined by a mask (its alpha) or
// a region map (equal to the origin's colour) read one texel per pixel, tinted by one colour and blended "over" the
// canvas. An AVX-512 version runs 16 pixels at a time and an AVX2 one 8 where
// the CPU has them, a SIMD128 one 4 at a time in a WebAssembly build for it;
// the portable loop gives the same bytes.
#include <cstdint>

#include "engine/core/simd.h"

namespace FernHall::Games::Painting::Tools::detail {

struct StampRowArgs {
  uint32_t* dst;         // first canvas pixel of the span
  int n;                 // pixels in the span
  const uint32_t* mask;  // mask texel under dst[0], or nullptr for none (alpha is read)
  const uint32_t* tex;   // brush texture, RGBA8
  int texWidth, texHeight;
  int64_t u, v, du, dv;              // brush texel coordinates in 16.16 fixed point, half a texel shifted
  uint32_t r, g, b, a;               // tint (vertex colour x material colour), 0..255
  const uint32_t* region = nullptr;  // region map texel under dst[0], or nullptr: no region test
  uint32_t origin = 0;               // the region colour a pixel must have to be painted
};

void StampRow(const StampRowArgs& args);
void StampRowPortable(const StampRowArgs& args, int from);  // pixels [from, n)
#if MFN_WASM_SIMD
// Needs a texture two texels wide at least and coordinates within 2^30 (see StampRow).
void StampRowSimd128(const StampRowArgs& args);
#endif

// One vector loop by name, for tests that hold each to the portable loop:
// false, and nothing drawn, where the CPU or the arguments rule it out.
enum class StampRowLoop { Avx2, Avx512, Simd128 };
bool StampRowWith(StampRowLoop loop, const StampRowArgs& args);

}  // namespace FernHall::Games::Painting::Tools::detail
