#pragma once
// The 8-bit lerps of the bilinear rows, shared by the span rows and the kept
// texel rows so that both give the same bytes. Texel coordinates are 16.16
// fixed point; weights are 1/256 steps.
#include "engine/core/simd.h"
#if MFN_X86
#include <immintrin.h>
#endif
#if MFN_WASM_SIMD
#include <wasm_simd128.h>
#endif

#include <cstdint>

namespace Engine::detail {

constexpr int kTexelFix = 16;
constexpr uint32_t kChannelPair = 0x00FF00FFu;

// Bilinear weights and texel indices of one 16.16 coordinate.
inline int TexelOf(int64_t c) { return int(c >> kTexelFix); }
inline uint32_t WeightOf(int64_t c) { return uint32_t(c >> (kTexelFix - 8)) & 0xFF; }

// Two channels at once (bytes 0 and 2, or 1 and 3): each field of a
// 32-bit word holds a * (256 - w) + b * w < 65536, so the fields never carry.
inline uint32_t Lerp2x2(uint32_t p, uint32_t q, uint32_t w) {
  uint32_t iw = 256 - w;
  uint32_t rb = (((p & kChannelPair) * iw + (q & kChannelPair) * w) >> 8) & kChannelPair;
  uint32_t ga = (((p >> 8) & kChannelPair) * iw + ((q >> 8) & kChannelPair) * w) & ~kChannelPair;
  return rb | ga;
}

#if MFN_X86
// `w16` holds each lane's weight (0..255) in both of its 16-bit halves.
// Every product and sum fits 16 bits (at most 255 x 256), so 16-bit
// multiplies give the bytes of Lerp2x2.
__attribute__((target("avx2"))) inline __m256i Lerp2x2x8(__m256i p, __m256i q, __m256i w16) {
  const __m256i pair = _mm256_set1_epi32(int(kChannelPair));
  __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w16);
  __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, pair), iw),
                                _mm256_mullo_epi16(_mm256_and_si256(q, pair), w16));
  __m256i ga = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), pair), iw),
                                _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(q, 8), pair), w16));
  return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(rb, 8), pair), _mm256_andnot_si256(pair, ga));
}
#endif

#if MFN_WASM_SIMD
// Lerp2x2 of four pixels in SIMD128, as Lerp2x2x8 does eight.
inline v128_t Lerp2x2x4(v128_t p, v128_t q, v128_t w16) {
  const v128_t pair = wasm_i32x4_splat(int(kChannelPair));
  v128_t iw = wasm_i16x8_sub(wasm_i16x8_splat(256), w16);
  v128_t rb = wasm_i16x8_add(wasm_i16x8_mul(wasm_v128_and(p, pair), iw), wasm_i16x8_mul(wasm_v128_and(q, pair), w16));
  v128_t ga = wasm_i16x8_add(wasm_i16x8_mul(wasm_v128_and(wasm_u32x4_shr(p, 8), pair), iw),
                             wasm_i16x8_mul(wasm_v128_and(wasm_u32x4_shr(q, 8), pair), w16));
  return wasm_v128_or(wasm_v128_and(wasm_u32x4_shr(rb, 8), pair), wasm_v128_andnot(ga, pair));
}
#endif

}  // namespace Engine::detail
