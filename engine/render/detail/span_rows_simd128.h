#pragma once
// The WebAssembly SIMD128 twins of the span rows (span_rows.cpp), four
// pixels at a time, compiled where the build targets SIMD128. Each does
// the same integer maths as its portable twin lane by lane, so the bytes are
// the same; the rows that stop early return where they stopped and the
// caller finishes with the portable row.
#include <cstdint>

#include "engine/core/simd.h"

#if MFN_WASM_SIMD
namespace Engine::detail::simd128 {

// Bilinear texels of pixels [from, to) of a run inside rows ra and rb (both
// taps inside), coordinate x + dx * i in 16.16, row weight wy; returns the
// first pixel not done (fewer than four are left).
int BilinearRun(const uint32_t* ra, const uint32_t* rb, uint32_t wy, int64_t x, int64_t dx, int from, int to,
                uint32_t* out);
void TintRow(uint32_t* pixels, int n, uint32_t tint);
void BlendOverRow(uint32_t* dst, const uint32_t* src, int n);
// One colour over opaque pixels, its sums precomputed as BlendOverConstantRow
// does; stops at the first group of four with a see-through pixel and
// returns where it stopped.
int BlendOverConstantRow(uint32_t* dst, int n, uint32_t srb, uint32_t sg, uint32_t ia);

}  // namespace Engine::detail::simd128
#endif
