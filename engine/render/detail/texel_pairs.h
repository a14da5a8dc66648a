#pragma once
// Neighbouring texel pairs (x, x + 1) for eight pixels, as 64-bit loads:
// half the elements of gathering each tap of a bilinear sample. Shared by
// the engine's bilinear rows and the brush stamp rows.
#include "engine/core/simd.h"
#if MFN_X86
#include <immintrin.h>
#endif

#include <cstdint>
#include <cstring>

namespace Engine::detail {

#if MFN_X86
inline long long LoadTexelPair(const uint32_t* p) {
  long long v;
  std::memcpy(&v, p, 8);
  return v;
}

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

}  // namespace Engine::detail
