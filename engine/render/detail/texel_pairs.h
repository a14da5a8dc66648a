#pragma once
// Neighbouring texel pairs (x, x + 1) for eight pixels (AVX2) or four
// (SIMD128), as 64-bit loads: half the elements of gathering each tap of a
// bilinear sample. Shared by the engine's bilinear rows and the brush stamp rows.
#include "engine/core/simd.h"
#if MFN_X86
#include <immintrin.h>
#endif
#if MFN_WASM_SIMD
#include <wasm_simd128.h>
#endif

#include <cstdint>
#include <cstring>

namespace Engine::detail {

#if MFN_X86 || MFN_WASM_SIMD
inline long long LoadTexelPair(const uint32_t* p) {
  long long v;
  std::memcpy(&v, p, 8);
  return v;
}
#endif

#if MFN_X86
// base[at[k]] into left and base[at[k] + 1] into right, lane k for pixel k.
// Pixels 0,1,4,5 fill the first register and 2,3,6,7 the second, so
// splitting even and odd halves puts both taps back in pixel order.
__attribute__((target("avx2"))) inline void LoadTexelPairs(const uint32_t* base, const int* at, __m256i& left,
                                                           __m256i& right) {
  __m256 a = _mm256_castsi256_ps(_mm256_setr_epi64x(LoadTexelPair(base + at[0]), LoadTexelPair(base + at[1]),
                                                    LoadTexelPair(base + at[4]), LoadTexelPair(base + at[5])));
  __m256 b = _mm256_castsi256_ps(_mm256_setr_epi64x(LoadTexelPair(base + at[2]), LoadTexelPair(base + at[3]),
                                                    LoadTexelPair(base + at[6]), LoadTexelPair(base + at[7])));
  left = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  right = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}
#endif

#if MFN_WASM_SIMD
// base[at[k]] into left and base[at[k] + 1] into right, lane k for pixel k
// (each of at[] taken from `index`, lane by lane).
inline void LoadTexelPairs(const uint32_t* base, v128_t index, v128_t& left, v128_t& right) {
  v128_t a = wasm_i64x2_make(LoadTexelPair(base + wasm_i32x4_extract_lane(index, 0)),
                             LoadTexelPair(base + wasm_i32x4_extract_lane(index, 1)));
  v128_t b = wasm_i64x2_make(LoadTexelPair(base + wasm_i32x4_extract_lane(index, 2)),
                             LoadTexelPair(base + wasm_i32x4_extract_lane(index, 3)));
  left = wasm_i32x4_shuffle(a, b, 0, 2, 4, 6);
  right = wasm_i32x4_shuffle(a, b, 1, 3, 5, 7);
}
#endif

}  // namespace Engine::detail
