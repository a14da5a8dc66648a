#pragma once
// Row kernels of the general-purpose shaders (unlit, sprite, UI). A span is
// shaded in three steps, each a loop over a row with no per-pixel dispatch:
// its texels are fetched (read in place for a 1:1 copy, sampled bilinearly
// or nearest while every tap is inside the texture, else with the texture's
// wrap), tinted by one colour, then written opaque or blended "over".
//
// Texel coordinates are 16.16 fixed point. A span's first coordinate is
// rounded to 1/256 of a texel (the resolution of the bilinear weights), so
// a span whose pixels land on texel centres copies them exactly, and every
// kernel of a kind gives the same bytes: the AVX2 rows (chosen at run time)
// and their portable twins, the in-range and the wrapping fetches.
#include <cstdint>

#include "engine/math/vector.h"
#include "engine/render/shader.h"

namespace Engine::detail {

struct TexelSpan {
  const BoundTexture* texture = nullptr;
  int64_t x = 0, y = 0, dx = 0, dy = 0;  // 16.16 texel coordinates of pixel 0 and the step per pixel
  bool bilinear = true;                  // bilinear: coordinates are shifted by half a texel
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

// Multiplies each channel by the tint's (a * b / 255, rounded).
void TintRow(uint32_t* pixels, int n, uint32_t tint);
void TintRowPortable(uint32_t* pixels, int n, uint32_t tint, int from);
// dst = src "over" dst for straight-alpha pixels (see BlendOver).
void BlendOverRow(uint32_t* dst, const uint32_t* src, int n);
void BlendOverRowPortable(uint32_t* dst, const uint32_t* src, int n, int from);
// One colour "over" every pixel of the row (a solid rectangle's row).
void BlendOverConstantRow(uint32_t* dst, int n, uint32_t src);
// dst = src with alpha forced opaque.
void CopyOpaqueRow(uint32_t* dst, const uint32_t* src, int n);

// Whether the AVX2 rows are used on this CPU (tests cover both paths).
bool SpanRowsUseAvx2();
void SetSpanRowsAvx2ForTesting(bool enabled);

}  // namespace Engine::detail
