#pragma once
// Texels along a span of pixels, for shaders: read in place for a 1:1 copy,
// sampled bilinearly or nearest while every tap is inside the texture (AVX2
// where the CPU has it, SIMD128 in a WebAssembly build), else with the texture's wrap, pixel by pixel.
//
// Texel coordinates are 16.16 fixed point. A span's first coordinate is
// rounded to 1/256 of a texel (the resolution of the bilinear weights), so
// a span whose pixels land on texel centres copies them exactly, and every
// fetch gives the same bytes: in place, in range, wrapping, vector, portable.
#include <cstdint>

#include "engine/math/vector.h"
#include "engine/render/shader.h"

namespace Engine {

struct TexelSpan {
  const BoundTexture* texture = nullptr;
  int64_t x = 0, y = 0, dx = 0, dy = 0;  // 16.16 texel coordinates of pixel 0 and the step per pixel
  bool bilinear = true;                  // bilinear: coordinates are shifted by half a texel
  // The draw does not write into this texture, so texture rows lerped across
  // for one pixel row may serve the next ones (detail/kept_texel_rows.h).
  bool keepRows = false;
};

// The span of texture coordinates `uv` at its first pixel, stepping by `duv`.
TexelSpan MakeTexelSpan(const BoundTexture& texture, Vector2 uv, Vector2 duv);

// Texels of pixels [from, from + n) of the span, read in place when the span
// is an unscaled copy inside the texture; nullptr otherwise.
const uint32_t* TexelsInPlace(const TexelSpan& span, int from, int n);
// Fetches texels of pixels [from, from + n) into out.
void FetchTexels(const TexelSpan& span, int from, int n, uint32_t* out);
// The same with the per-pixel wrapping sampler for every pixel: the reference
// the fast fetches are tested against.
void FetchTexelsGeneral(const TexelSpan& span, int from, int n, uint32_t* out);

// Whether the vector rows (AVX2, or SIMD128 in a WebAssembly build) are
// used here (tests cover both paths).
bool SpanRowsUseVectors();
void SetSpanRowsVectorsForTesting(bool enabled);

}  // namespace Engine
