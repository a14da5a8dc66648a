/*
 * Recolours one row of pixels by comparing whole 32-bit texels with the origin, picking at run
 * time between a vector build of the select loop and the plain one.
 */
#include "painting/brush/material/detail/region_fill_row.h"

#include "engine/core/simd.h"
#if MFN_WASM_SIMD
#include <wasm_simd128.h>
#endif

namespace FernHall::Games::Painting::Tools::detail {

namespace {

// A plain select loop that the compiler vectorises, built twice: for AVX2
// and for any CPU.
inline __attribute__((always_inline)) void SelectWhereEqual(uint32_t* dst, const uint32_t* region, int n,
                                                            uint32_t origin, uint32_t colour) {
  // Every pixel is stored, unmatched ones with their own value, so nothing else may write this
  // span meanwhile.
  for (int i = 0; i < n; ++i) dst[i] = region[i] == origin ? colour : dst[i];
}

#if MFN_X86
// Forced inlining compiles the shared loop with AVX2 instructions here, so call it only after the
// CPU check.
__attribute__((target("avx2"))) void FillWhereEqualAvx2(uint32_t* dst, const uint32_t* region, int n, uint32_t origin,
                                                        uint32_t colour) {
  SelectWhereEqual(dst, region, n, origin, colour);
}
#endif

#if MFN_WASM_SIMD
// Four pixels at a time, written out: a select the compiler need not find.
void FillWhereEqualSimd128(uint32_t* dst, const uint32_t* region, int n, uint32_t origin, uint32_t colour) {
  const v128_t o = wasm_i32x4_splat(int(origin)), c = wasm_i32x4_splat(int(colour));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    // Equal lanes become all ones, so the bitwise select takes the colour there and the old pixel
    // elsewhere.
    v128_t keep = wasm_i32x4_eq(wasm_v128_load(region + i), o);
    wasm_v128_store(dst + i, wasm_v128_bitselect(c, wasm_v128_load(dst + i), keep));
  }
  // Finishes the last zero to three pixels: with n = 10, two groups leave i = 8 and two pixels.
  SelectWhereEqual(dst + i, region + i, n - i, origin, colour);
}
#endif

}  // namespace

void FillWhereEqual(uint32_t* dst, const uint32_t* region, int n, uint32_t origin, uint32_t colour) {
#if MFN_X86
  if (Engine::Simd::Available().avx2) {
    FillWhereEqualAvx2(dst, region, n, origin, colour);
    return;
  }
#elif MFN_WASM_SIMD
  if (Engine::Simd::Available().simd128) {
    FillWhereEqualSimd128(dst, region, n, origin, colour);
    return;
  }
#endif
  SelectWhereEqual(dst, region, n, origin, colour);
}

}  // namespace FernHall::Games::Painting::Tools::detail
