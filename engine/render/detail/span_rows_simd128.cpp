/*
 * Blends, tints and samples pixel rows four at a time in WebAssembly SIMD builds, with integer
 * rounding that matches the portable rows. Tinting and row blending finish their own leftovers
 * through the portable functions. The bilinear and constant-colour kernels instead return the
 * index where they stopped, and the caller must complete the row from there.
 */
#include "engine/render/detail/span_rows_simd128.h"

#if MFN_WASM_SIMD
#include <wasm_simd128.h>

#include "engine/render/detail/bilinear_lerp.h"
#include "engine/render/detail/span_rows.h"
#include "engine/render/detail/texel_pairs.h"

namespace Engine::detail::simd128 {

namespace {

constexpr int kFix = kTexelFix;
constexpr uint32_t kPair = kChannelPair;

// Div255 of both 16-bit fields of each 32-bit lane (Div255Pair).
inline v128_t Div255Pairx4(v128_t x) {
  // A field peaks at 65025 + 128 + 254 = 65407, so nothing carries into its neighbour. The mask
  // drops bits shifted down from the upper field.
  const v128_t pair = wasm_i32x4_splat(int(kPair));
  x = wasm_i32x4_add(x, wasm_i32x4_splat(0x00800080));
  return wasm_v128_and(wasm_u32x4_shr(wasm_i32x4_add(x, wasm_v128_and(wasm_u32x4_shr(x, 8), pair)), 8), pair);
}

// Channel times tint channel, then Div255, in 16-bit lanes.
inline v128_t Mul8x8(v128_t c, v128_t t16) {
  // Sums reach 65407, beyond signed 16 bits, so the shifts must be unsigned. Channel 200 by tint
  // 128: 25600 becomes 25728, plus 100, shifted to 100.
  v128_t x = wasm_i16x8_add(wasm_i16x8_mul(c, t16), wasm_i16x8_splat(128));
  return wasm_u16x8_shr(wasm_i16x8_add(x, wasm_u16x8_shr(x, 8)), 8);
}

inline bool AllOpaque(v128_t d) {
  const v128_t opaque = wasm_i32x4_splat(int(0xFF000000u));
  return wasm_i32x4_all_true(wasm_i32x4_eq(wasm_v128_and(d, opaque), opaque));
}

}  // namespace

// Both taps of every pixel in [from, to) must lie inside the rows, as nothing wraps here. `out` is
// indexed by pixel, not from `from`.
int BilinearRun(const uint32_t* ra, const uint32_t* rb, uint32_t wy, int64_t x, int64_t dx, int from, int to,
                uint32_t* out) {
  // Inside the row pair every coordinate is below 2^31, so lanes are 32-bit.
  const v128_t step = wasm_i32x4_mul(wasm_i32x4_make(0, 1, 2, 3), wasm_i32x4_splat(int(dx)));
  const v128_t byte = wasm_i32x4_splat(0xFF);
  const v128_t wy16 = wasm_i16x8_splat(int16_t(wy));
  int i = from;
  for (; i + 4 <= to; i += 4) {
    v128_t c = wasm_i32x4_add(wasm_i32x4_splat(int(x + dx * i)), step);
    v128_t at = wasm_i32x4_shr(c, kFix);
    // The eight bits below the fixed point are the weight: 2.75 is 0x2C000, giving texel 2 and
    // weight 192.
    v128_t wx = wasm_v128_and(wasm_u32x4_shr(c, kFix - 8), byte);
    wx = wasm_v128_or(wx, wasm_i32x4_shl(wx, 16));
    v128_t a0, a1, b0, b1;
    LoadTexelPairs(ra, at, a0, a1);
    LoadTexelPairs(rb, at, b0, b1);
    wasm_v128_store(out + i, Lerp2x2x4(Lerp2x2x4(a0, a1, wx), Lerp2x2x4(b0, b1, wx), wy16));
  }
  return i;
}

void TintRow(uint32_t* p, int n, uint32_t tint) {
  // The tint's four channels in the 16-bit lanes of each of two pixels.
  const v128_t t16 = wasm_u16x8_extend_low_u8x16(wasm_i32x4_splat(int(tint)));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v128_t c = wasm_v128_load(p + i);
    // The low half holds pixels 0 and 1, the high half 2 and 3; narrowing puts them back in order.
    v128_t lo = Mul8x8(wasm_u16x8_extend_low_u8x16(c), t16), hi = Mul8x8(wasm_u16x8_extend_high_u8x16(c), t16);
    wasm_v128_store(p + i, wasm_u8x16_narrow_i16x8(lo, hi));
  }
  TintRowPortable(p, n, tint, i);
}

void BlendOverRow(uint32_t* dst, const uint32_t* src, int n) {
  const v128_t pair = wasm_i32x4_splat(int(kPair)), byte = wasm_i32x4_splat(0xFF);
  const v128_t c255 = wasm_i16x8_splat(255);
  const v128_t opaque = wasm_i32x4_splat(int(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v128_t s = wasm_v128_load(src + i);
    v128_t d = wasm_v128_load(dst + i);
    v128_t a = wasm_u32x4_shr(s, 24);
    // Skips only when all four alphas are zero.
    if (!wasm_v128_any_true(a)) continue;  // nothing to draw here
    // One see-through target pixel sends the whole group to the portable row.
    if (!AllOpaque(d)) {
      BlendOverRowPortable(dst + i, src + i, 4, 0);  // a see-through target: the exact division
      continue;
    }
    // Products and sums fit 16 bits (at most 255 x 255): 16-bit multiplies,
    // the alpha in both halves of each lane.
    a = wasm_v128_or(a, wasm_i32x4_shl(a, 16));
    v128_t ia = wasm_i16x8_sub(c255, a);
    // Red and blue share a word; green is done apart. Source 200 at alpha 128 over 100: 25600 +
    // 12700 = 38300, which divides to 150.
    v128_t rb = Div255Pairx4(
        wasm_i16x8_add(wasm_i16x8_mul(wasm_v128_and(s, pair), a), wasm_i16x8_mul(wasm_v128_and(d, pair), ia)));
    v128_t g = Div255Pairx4(wasm_i16x8_add(wasm_i16x8_mul(wasm_v128_and(wasm_u32x4_shr(s, 8), byte), a),
                                           wasm_i16x8_mul(wasm_v128_and(wasm_u32x4_shr(d, 8), byte), ia)));
    wasm_v128_store(dst + i, wasm_v128_or(wasm_v128_or(rb, wasm_i32x4_shl(g, 8)), opaque));
  }
  BlendOverRowPortable(dst, src, n, i);
}

// `srb` and `sg` are the source channels already multiplied by its alpha, and `ia` is 255 minus
// that alpha.
int BlendOverConstantRow(uint32_t* dst, int n, uint32_t srb, uint32_t sg, uint32_t ia) {
  const v128_t pair = wasm_i32x4_splat(int(kPair)), byte = wasm_i32x4_splat(0xFF);
  const v128_t opaque = wasm_i32x4_splat(int(0xFF000000u));
  const v128_t vrb = wasm_i32x4_splat(int(srb)), vg = wasm_i32x4_splat(int(sg)), via = wasm_i16x8_splat(int16_t(ia));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v128_t d = wasm_v128_load(dst + i);
    // Stops rather than skips, because the returned index can only describe a finished prefix.
    if (!AllOpaque(d)) break;
    v128_t rb = Div255Pairx4(wasm_i16x8_add(vrb, wasm_i16x8_mul(wasm_v128_and(d, pair), via)));
    v128_t g = Div255Pairx4(wasm_i16x8_add(vg, wasm_i16x8_mul(wasm_v128_and(wasm_u32x4_shr(d, 8), byte), via)));
    wasm_v128_store(dst + i, wasm_v128_or(wasm_v128_or(rb, wasm_i32x4_shl(g, 8)), opaque));
  }
  return i;
}

}  // namespace Engine::detail::simd128
#endif
