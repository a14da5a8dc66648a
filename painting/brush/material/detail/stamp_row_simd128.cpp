// The stamp row in WebAssembly SIMD128, four pixels at a time: the AVX2
// row's maths lane by lane (stamp_row.cpp), so it gives the portable row's bytes.
#include "painting/brush/material/detail/stamp_row.h"

#if MFN_WASM_SIMD
#include <wasm_simd128.h>

#include <algorithm>
#include <cstring>

#include "engine/render/detail/texel_pairs.h"

namespace FernHall::Games::Painting::Tools::detail {

namespace {

constexpr int kFix = 16;

inline v128_t Div255x4(v128_t x) {
  x = wasm_i32x4_add(x, wasm_i32x4_splat(128));
  return wasm_u32x4_shr(wasm_i32x4_add(x, wasm_u32x4_shr(x, 8)), 8);
}

// One channel of "over" onto see-through canvas pixels, as BlendOver does it
// in float: (colour x source weight + canvas x its weight) / total, rounded.
template <int kShift>
inline v128_t MixChannel(v128_t p, v128_t d, v128_t tint, v128_t ws, v128_t wd, v128_t inv) {
  const v128_t byte = wasm_i32x4_splat(0xFF);
  v128_t c = Div255x4(wasm_i32x4_mul(wasm_v128_and(wasm_u32x4_shr(p, kShift), byte), tint));
  v128_t dc = wasm_v128_and(wasm_u32x4_shr(d, kShift), byte);
  v128_t num = wasm_i32x4_add(wasm_i32x4_mul(c, ws), wasm_i32x4_mul(dc, wd));
  v128_t v = wasm_f32x4_add(wasm_f32x4_mul(wasm_f32x4_convert_i32x4(num), inv), wasm_f32x4_splat(0.5f));
  return wasm_i32x4_shl(wasm_i32x4_trunc_sat_f32x4(v), kShift);
}

// "Over" onto canvas pixels that are not opaque, the same float maths as
// BlendOver: colours weighted by alpha, divided by the result's alpha.
inline v128_t BlendOverTransparent(v128_t p, v128_t d, v128_t da, v128_t tr, v128_t tg, v128_t tb, v128_t a) {
  const v128_t byte = wasm_i32x4_splat(0xFF), zero = wasm_i32x4_splat(0);
  v128_t ws = wasm_i32x4_mul(a, byte);                      // source weight
  v128_t wd = wasm_i32x4_mul(da, wasm_i32x4_sub(byte, a));  // destination weight
  v128_t total = wasm_i32x4_add(ws, wd);                    // result alpha x 255
  v128_t inv = wasm_f32x4_div(wasm_f32x4_splat(1.0f), wasm_f32x4_convert_i32x4(total));
  v128_t out = wasm_v128_or(wasm_v128_or(MixChannel<0>(p, d, tr, ws, wd, inv), MixChannel<8>(p, d, tg, ws, wd, inv)),
                            wasm_v128_or(MixChannel<16>(p, d, tb, ws, wd, inv), wasm_i32x4_shl(Div255x4(total), 24)));
  // Nothing to add (zero source alpha), or nothing to divide by: the pixel stays.
  v128_t keep = wasm_v128_or(wasm_i32x4_eq(a, zero), wasm_i32x4_eq(total, zero));
  return wasm_v128_bitselect(d, out, keep);
}

// Sixteen-bit lanes: four pixels as two registers of two pixels' four
// channels each. Every product below stays under 65536, so each step gives
// the same value as the 32-bit scalar maths.
struct Wide {
  v128_t lo, hi;
};

inline Wide Unpack(v128_t p) { return {wasm_u16x8_extend_low_u8x16(p), wasm_u16x8_extend_high_u8x16(p)}; }

// A per-pixel value (32-bit lanes, at most 256) copied to its four channels.
inline Wide Spread(v128_t w) {
  w = wasm_v128_or(w, wasm_i32x4_shl(w, 16));
  return {wasm_i32x4_shuffle(w, w, 0, 0, 1, 1), wasm_i32x4_shuffle(w, w, 2, 2, 3, 3)};
}

inline v128_t Div255x8(v128_t x) {
  x = wasm_i16x8_add(x, wasm_i16x8_splat(128));
  return wasm_u16x8_shr(wasm_i16x8_add(x, wasm_u16x8_shr(x, 8)), 8);
}

// (p * (256 - w) + q * w) >> 8 per channel.
inline v128_t Lerp16(v128_t p, v128_t q, v128_t w) {
  v128_t iw = wasm_i16x8_sub(wasm_i16x8_splat(256), w);
  return wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(p, iw), wasm_i16x8_mul(q, w)), 8);
}

inline Wide Lerp16(const Wide& p, const Wide& q, const Wide& w) {
  return {Lerp16(p.lo, q.lo, w.lo), Lerp16(p.hi, q.hi, w.hi)};
}

// Tinted colour c = p x tint (alpha too), then "over" an opaque canvas with
// a = c.alpha x coverage: c x a + d x (255 - a), alpha left for the caller.
inline v128_t BlendOpaque16(v128_t p, v128_t d, v128_t tint, v128_t coverage, v128_t& alpha) {
  v128_t c = Div255x8(wasm_i16x8_mul(p, tint));
  v128_t ca = wasm_i16x8_shuffle(c, c, 3, 3, 3, 3, 7, 7, 7, 7);
  v128_t a = Div255x8(wasm_i16x8_mul(ca, coverage));
  alpha = a;
  v128_t ia = wasm_i16x8_sub(wasm_i16x8_splat(255), a);
  return Div255x8(wasm_i16x8_add(wasm_i16x8_mul(c, a), wasm_i16x8_mul(d, ia)));
}

// Four pixels from dst (and the mask and region texels under them). The
// last, partial group is copied into a full one whose extra canvas pixels
// are opaque, so short spans (small stamps) stay in the vector loop too.
struct Group {
  uint32_t* dst;
  const uint32_t *mask, *region;
  uint32_t dstCopy[4], maskCopy[4], regionCopy[4];
};

inline void Gather(const StampRowArgs& s, int i, int count, Group& g) {
  g.dst = s.dst + i;
  g.mask = s.mask ? s.mask + i : nullptr;
  g.region = s.region ? s.region + i : nullptr;
  if (count == 4) return;
  auto copy = [count](const uint32_t* from, uint32_t* to, uint32_t fill) {
    std::memcpy(to, from, size_t(count) * 4);
    std::fill(to + count, to + 4, fill);
  };
  copy(g.dst, g.dstCopy, 0xFF000000u);
  g.dst = g.dstCopy;
  if (g.mask) copy(g.mask, g.maskCopy, 0), g.mask = g.maskCopy;
  if (g.region) copy(g.region, g.regionCopy, 0), g.region = g.regionCopy;
}

}  // namespace

void StampRowSimd128(const StampRowArgs& s) {
  const v128_t maxX1 = wasm_i32x4_splat(s.texWidth - 2), maxY = wasm_i32x4_splat(s.texHeight - 1);
  const v128_t zero = wasm_i32x4_splat(0), byte = wasm_i32x4_splat(0xFF), one = wasm_i32x4_splat(1);
  const v128_t stride = wasm_i32x4_splat(s.texWidth);
  const v128_t w256 = wasm_i32x4_splat(256);
  const v128_t tr = wasm_i32x4_splat(int(s.r)), tg = wasm_i32x4_splat(int(s.g)), tb = wasm_i32x4_splat(int(s.b));
  const v128_t tint16 = wasm_i16x8_make(int16_t(s.r), int16_t(s.g), int16_t(s.b), int16_t(s.a), int16_t(s.r),
                                        int16_t(s.g), int16_t(s.b), int16_t(s.a));
  const v128_t opaque = wasm_i32x4_splat(int(0xFF000000u));
  const v128_t origin = wasm_i32x4_splat(int(s.origin));
  const uint32_t* tex = s.tex;
  // 32-bit lanes hold the 16.16 coordinates; the caller keeps them in range.
  const v128_t lane = wasm_i32x4_make(0, 1, 2, 3);
  v128_t U = wasm_i32x4_add(wasm_i32x4_splat(int(s.u)), wasm_i32x4_mul(lane, wasm_i32x4_splat(int(s.du))));
  v128_t V = wasm_i32x4_add(wasm_i32x4_splat(int(s.v)), wasm_i32x4_mul(lane, wasm_i32x4_splat(int(s.dv))));
  const v128_t dU = wasm_i32x4_splat(int(s.du * 4)), dV = wasm_i32x4_splat(int(s.dv * 4));
  for (int i = 0; i < s.n; i += 4, U = wasm_i32x4_add(U, dU), V = wasm_i32x4_add(V, dV)) {
    const int count = std::min(4, s.n - i);
    Group g;
    Gather(s, i, count, g);
    v128_t d = wasm_v128_load(g.dst);
    v128_t dstAlpha = wasm_u32x4_shr(d, 24);
    v128_t opaqueLanes = wasm_i32x4_eq(dstAlpha, byte);
    const bool allOpaque = wasm_i32x4_all_true(opaqueLanes);
    v128_t iu = wasm_i32x4_shr(U, kFix), iv = wasm_i32x4_shr(V, kFix);
    v128_t wx = wasm_v128_and(wasm_u32x4_shr(U, kFix - 8), byte);
    v128_t wy = wasm_v128_and(wasm_u32x4_shr(V, kFix - 8), byte);
    // Each row's two taps are neighbours: one 64-bit load fetches both. At
    // the edges the pair is moved inside and the weight picks the clamped
    // texel (0 before the first column, 256 from the last on), which gives
    // the same value as clamping each tap.
    wx = wasm_v128_andnot(wx, wasm_i32x4_gt(zero, iu));
    wx = wasm_v128_bitselect(w256, wx, wasm_i32x4_gt(iu, maxX1));
    v128_t x0 = wasm_i32x4_min(wasm_i32x4_max(iu, zero), maxX1);
    v128_t y0 = wasm_i32x4_mul(wasm_i32x4_min(wasm_i32x4_max(iv, zero), maxY), stride);
    v128_t y1 = wasm_i32x4_mul(wasm_i32x4_min(wasm_i32x4_max(wasm_i32x4_add(iv, one), zero), maxY), stride);
    v128_t p00, p01, p10, p11;
    Engine::detail::LoadTexelPairs(tex, wasm_i32x4_add(y0, x0), p00, p01);
    Engine::detail::LoadTexelPairs(tex, wasm_i32x4_add(y1, x0), p10, p11);
    const Wide wx16 = Spread(wx), wy16 = Spread(wy);
    const Wide p16 = Lerp16(Lerp16(Unpack(p00), Unpack(p01), wx16), Lerp16(Unpack(p10), Unpack(p11), wx16), wy16);
    v128_t coverage = g.mask ? wasm_u32x4_shr(wasm_v128_load(g.mask), 24) : byte;
    if (g.region) coverage = wasm_v128_and(coverage, wasm_i32x4_eq(wasm_v128_load(g.region), origin));
    const Wide cov16 = Spread(coverage), d16 = Unpack(d);
    Wide a16;
    v128_t out = wasm_v128_or(wasm_u8x16_narrow_i16x8(BlendOpaque16(p16.lo, d16.lo, tint16, cov16.lo, a16.lo),
                                                      BlendOpaque16(p16.hi, d16.hi, tint16, cov16.hi, a16.hi)),
                              opaque);
    if (!allOpaque) {
      // Narrowing puts the pixels back in order; each alpha fills its pixel's bytes.
      v128_t p = wasm_u8x16_narrow_i16x8(p16.lo, p16.hi);
      v128_t a = wasm_u32x4_shr(wasm_u8x16_narrow_i16x8(a16.lo, a16.hi), 24);
      out = wasm_v128_bitselect(out, BlendOverTransparent(p, d, dstAlpha, tr, tg, tb, a), opaqueLanes);
    }
    wasm_v128_store(g.dst, out);
    if (count < 4) std::memcpy(s.dst + i, g.dst, size_t(count) * 4);
  }
}

}  // namespace FernHall::Games::Painting::Tools::detail
#endif
