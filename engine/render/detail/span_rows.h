#pragma once
// Row kernels of the general-purpose shaders (unlit, sprite, UI). A span is
// shaded in three steps, each a loop over a row with no per-pixel dispatch:
// its texels are fetched (texel_span.h), tinted by one colour, then written
// opaque or blended "over". The vector rows (AVX2, chosen at run time, or
// SIMD128 in a WebAssembly build) and their portable twins give the same bytes.
#include <cstdint>

#include "engine/render/texel_span.h"

namespace Engine::detail {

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

}  // namespace Engine::detail
