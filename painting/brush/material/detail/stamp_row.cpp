#include "painting/brush/material/detail/stamp_row.h"

#include "engine/core/simd.h"
#if MFN_X86
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/math/color.h"
#include "engine/render/detail/blend.h"
#include "engine/render/detail/texel_pairs.h"

namespace FernHall::Games::Painting::Tools::detail {

namespace {

using Engine::Color32;
using Engine::detail::BlendOver;
using Engine::detail::Div255;
using Engine::detail::Mul8;

constexpr int kFix = 16;

inline uint32_t Lerp2x2(uint32_t p, uint32_t q, uint32_t w) {
  uint32_t iw = 256 - w;
  uint32_t rb = (((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  uint32_t ga = (((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return rb | ga;
}

// Pixel i of the row, shared by both loops' scalar parts.
inline void StampPixel(const StampRowArgs& s, int i) {
  int64_t u = s.u + s.du * i, v = s.v + s.dv * i;
  int iu = int(std::clamp<int64_t>(u >> kFix, -2, s.texWidth)),
      iv = int(std::clamp<int64_t>(v >> kFix, -2, s.texHeight));
  uint32_t wx = uint32_t(u >> (kFix - 8)) & 0xFF, wy = uint32_t(v >> (kFix - 8)) & 0xFF;
  int maxX = s.texWidth - 1, maxY = s.texHeight - 1;
  int x0 = std::clamp(iu, 0, maxX), x1 = std::clamp(iu + 1, 0, maxX);
  int y0 = std::clamp(iv, 0, maxY), y1 = std::clamp(iv + 1, 0, maxY);
  const uint32_t* r0 = s.tex + size_t(y0) * s.texWidth;
  const uint32_t* r1 = s.tex + size_t(y1) * s.texWidth;
  uint32_t p = Lerp2x2(Lerp2x2(r0[x0], r0[x1], wx), Lerp2x2(r1[x0], r1[x1], wx), wy);
  uint32_t coverage = s.mask ? s.mask[i] >> 24 : 255;
  if (s.region && s.region[i] != s.origin) coverage = 0;
  uint32_t a = Mul8(Mul8(p >> 24, s.a), coverage);
  uint32_t cr = Mul8(p & 0xFF, s.r), cg = Mul8((p >> 8) & 0xFF, s.g), cb = Mul8((p >> 16) & 0xFF, s.b);
  uint32_t d = s.dst[i];
  if ((d >> 24) != 255) {
    if (a != 0) BlendOver(reinterpret_cast<Color32*>(s.dst)[i], cr, cg, cb, a);
    return;
  }
  // Opaque canvas: a plain lerp; zero alpha leaves the pixel as it was.
  uint32_t ia = 255 - a;
  s.dst[i] = Div255(cr * a + (d & 0xFF) * ia) | Div255(cg * a + ((d >> 8) & 0xFF) * ia) << 8 |
             Div255(cb * a + ((d >> 16) & 0xFF) * ia) << 16 | 0xFF000000u;
}

#if MFN_X86
__attribute__((target("avx2"))) inline __m256i Div255x8(__m256i x) {
  x = _mm256_add_epi32(x, _mm256_set1_epi32(128));
  return _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
}

template <int kShift>
__attribute__((target("avx2"))) inline __m256i MixChannel(__m256i p, __m256i d, __m256i tint, __m256i ws, __m256i wd,
                                                          __m256 inv) {
  const __m256i byte = _mm256_set1_epi32(0xFF);
  __m256i c = Div255x8(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p, kShift), byte), tint));
  __m256i dc = _mm256_and_si256(_mm256_srli_epi32(d, kShift), byte);
  __m256i num = _mm256_add_epi32(_mm256_mullo_epi32(c, ws), _mm256_mullo_epi32(dc, wd));
  __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(num), inv), _mm256_set1_ps(0.5f));
  return _mm256_slli_epi32(_mm256_cvttps_epi32(v), kShift);
}

// "Over" onto canvas pixels that are not opaque, the same float maths as
// BlendOver: colours weighted by alpha, divided by the result's alpha.
__attribute__((target("avx2"))) inline __m256i BlendOverTransparent(__m256i p, __m256i d, __m256i da, __m256i tr,
                                                                    __m256i tg, __m256i tb, __m256i a) {
  const __m256i byte = _mm256_set1_epi32(0xFF);
  __m256i ws = _mm256_mullo_epi32(a, byte);                        // source weight
  __m256i wd = _mm256_mullo_epi32(da, _mm256_sub_epi32(byte, a));  // destination weight
  __m256i total = _mm256_add_epi32(ws, wd);                        // result alpha x 255
  __m256 inv = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(total));
  __m256i out =
      _mm256_or_si256(_mm256_or_si256(MixChannel<0>(p, d, tr, ws, wd, inv), MixChannel<8>(p, d, tg, ws, wd, inv)),
                      _mm256_or_si256(MixChannel<16>(p, d, tb, ws, wd, inv), _mm256_slli_epi32(Div255x8(total), 24)));
  // Nothing to add (zero source alpha), or nothing to divide by: the pixel stays.
  __m256i keep =
      _mm256_or_si256(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()), _mm256_cmpeq_epi32(total, _mm256_setzero_si256()));
  return _mm256_blendv_epi8(out, d, keep);
}

// Sixteen-bit lanes: eight pixels as two registers of four channels each
// ("low" holds pixels 0,1,4,5 and "high" 2,3,6,7, as unpacking bytes puts
// them). Every product below stays under 65536, so each step gives the same
// value as the 32-bit scalar maths.
struct Wide {
  __m256i lo, hi;
};

__attribute__((target("avx2"))) inline Wide Unpack(__m256i p) {
  const __m256i zero = _mm256_setzero_si256();
  return {_mm256_unpacklo_epi8(p, zero), _mm256_unpackhi_epi8(p, zero)};
}

// A per-pixel value (32-bit lanes, at most 256) copied to its four channels.
__attribute__((target("avx2"))) inline Wide Spread(__m256i w) {
  w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
  return {_mm256_unpacklo_epi32(w, w), _mm256_unpackhi_epi32(w, w)};
}

__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// (p * (256 - w) + q * w) >> 8 per channel.
__attribute__((target("avx2"))) inline __m256i Lerp16(__m256i p, __m256i q, __m256i w) {
  __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p, iw), _mm256_mullo_epi16(q, w)), 8);
}

__attribute__((target("avx2"))) inline Wide Lerp16(const Wide& p, const Wide& q, const Wide& w) {
  return {Lerp16(p.lo, q.lo, w.lo), Lerp16(p.hi, q.hi, w.hi)};
}

// Tinted colour c = p x tint (alpha too), then "over" an opaque canvas with
// a = c.alpha x coverage: c x a + d x (255 - a), alpha left for the caller.
__attribute__((target("avx2"))) inline __m256i BlendOpaque16(__m256i p, __m256i d, __m256i tint, __m256i coverage,
                                                             __m256i& alpha) {
  __m256i c = Div255x16(_mm256_mullo_epi16(p, tint));
  __m256i ca = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  __m256i a = Div255x16(_mm256_mullo_epi16(ca, coverage));
  alpha = a;
  __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(c, a), _mm256_mullo_epi16(d, ia)));
}

// Texel pairs (index, index + 1) for eight pixels (see texel_pairs.h).
__attribute__((target("avx2"))) inline void GatherPairs(const uint32_t* tex, __m256i index, __m256i& left,
                                                        __m256i& right) {
  alignas(32) int at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
  Engine::detail::LoadTexelPairs(tex, at, left, right);
}

// Eight pixels at a time: integer "over" on opaque canvas pixels, the float
// form on the others. The last, partial group uses masked loads and stores,
// so short spans (small stamps) stay in the vector loop too.
__attribute__((target("avx2"))) void StampRowAvx2(const StampRowArgs& s, int from = 0) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i maxX1 = _mm256_set1_epi32(s.texWidth - 2), maxY = _mm256_set1_epi32(s.texHeight - 1);
  const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(0xFF), one = _mm256_set1_epi32(1);
  const __m256i stride = _mm256_set1_epi32(s.texWidth);
  const __m256i w256 = _mm256_set1_epi32(256);
  const __m256i tr = _mm256_set1_epi32(int(s.r)), tg = _mm256_set1_epi32(int(s.g)), tb = _mm256_set1_epi32(int(s.b));
  const __m256i tint16 =
      _mm256_set1_epi64x(int64_t(s.r) | int64_t(s.g) << 16 | int64_t(s.b) << 32 | int64_t(s.a) << 48);
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  const uint32_t* tex = s.tex;
  // 32-bit lanes hold the 16.16 coordinates; the caller keeps them in range.
  const int64_t u = s.u + s.du * from, v = s.v + s.dv * from;
  __m256i U = _mm256_add_epi32(_mm256_set1_epi32(int(u)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(s.du))));
  __m256i V = _mm256_add_epi32(_mm256_set1_epi32(int(v)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(s.dv))));
  const __m256i dU = _mm256_set1_epi32(int(s.du * 8)), dV = _mm256_set1_epi32(int(s.dv * 8));
  for (int i = from; i < s.n; i += 8, U = _mm256_add_epi32(U, dU), V = _mm256_add_epi32(V, dV)) {
    int count = s.n - i < 8 ? s.n - i : 8;
    __m256i active = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lane);
    __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(s.dst + i), active);
    __m256i dstAlpha = _mm256_srli_epi32(d, 24);
    // Inactive lanes count as opaque so they do not leave the integer path.
    __m256i opaqueLanes =
        _mm256_or_si256(_mm256_cmpeq_epi32(dstAlpha, byte), _mm256_xor_si256(active, _mm256_set1_epi32(-1)));
    bool allOpaque = _mm256_movemask_ps(_mm256_castsi256_ps(opaqueLanes)) == 0xFF;
    __m256i iu = _mm256_srai_epi32(U, kFix), iv = _mm256_srai_epi32(V, kFix);
    __m256i wx = _mm256_and_si256(_mm256_srli_epi32(U, kFix - 8), byte);
    __m256i wy = _mm256_and_si256(_mm256_srli_epi32(V, kFix - 8), byte);
    // Each row's two taps are neighbours: one 64-bit load fetches both. At
    // the edges the pair is moved inside and the weight picks the clamped
    // texel (0 before the first column, 256 from the last on), which gives
    // the same value as clamping each tap.
    wx = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, iu), wx);
    wx = _mm256_blendv_epi8(wx, w256, _mm256_cmpgt_epi32(iu, maxX1));
    __m256i x0 = _mm256_min_epi32(_mm256_max_epi32(iu, zero), maxX1);
    __m256i y0 = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(iv, zero), maxY), stride);
    __m256i y1 = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(iv, one), zero), maxY), stride);
    __m256i p00, p01, p10, p11;
    GatherPairs(tex, _mm256_add_epi32(y0, x0), p00, p01);
    GatherPairs(tex, _mm256_add_epi32(y1, x0), p10, p11);
    const Wide wx16 = Spread(wx), wy16 = Spread(wy);
    const Wide p16 = Lerp16(Lerp16(Unpack(p00), Unpack(p01), wx16), Lerp16(Unpack(p10), Unpack(p11), wx16), wy16);
    __m256i coverage =
        s.mask ? _mm256_srli_epi32(_mm256_maskload_epi32(reinterpret_cast<const int*>(s.mask + i), active), 24) : byte;
    if (s.region) {
      __m256i here = _mm256_maskload_epi32(reinterpret_cast<const int*>(s.region + i), active);
      coverage = _mm256_and_si256(coverage, _mm256_cmpeq_epi32(here, _mm256_set1_epi32(int(s.origin))));
    }
    const Wide cov16 = Spread(coverage), d16 = Unpack(d);
    Wide a16;
    __m256i out = _mm256_or_si256(_mm256_packus_epi16(BlendOpaque16(p16.lo, d16.lo, tint16, cov16.lo, a16.lo),
                                                      BlendOpaque16(p16.hi, d16.hi, tint16, cov16.hi, a16.hi)),
                                  opaque);
    if (!allOpaque) {
      // Packing puts the pixels back in order; each alpha fills its pixel's bytes.
      __m256i p = _mm256_packus_epi16(p16.lo, p16.hi);
      __m256i a = _mm256_srli_epi32(_mm256_packus_epi16(a16.lo, a16.hi), 24);
      out = _mm256_blendv_epi8(BlendOverTransparent(p, d, dstAlpha, tr, tg, tb, a), out, opaqueLanes);
    }
    _mm256_maskstore_epi32(reinterpret_cast<int*>(s.dst + i), active, out);
  }
}

// Sixteen pixels at a time with AVX-512: the AVX2 loop's steps on registers
// twice as wide, in the same order, so the same bytes; mask registers make
// the last, partial group (most of a small stamp's short rows) cheap.
#define MFN_AVX512 __attribute__((target("avx512f,avx512bw")))
// GCC 12's AVX-512 shifts by an immediate start from an undefined register,
// which it then warns may be used uninitialised (fixed in later GCCs).
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

MFN_AVX512 inline __m512i Div255x16Lanes(__m512i x) {
  x = _mm512_add_epi32(x, _mm512_set1_epi32(128));
  return _mm512_srli_epi32(_mm512_add_epi32(x, _mm512_srli_epi32(x, 8)), 8);
}

template <int kShift>
MFN_AVX512 inline __m512i MixChannel16(__m512i p, __m512i d, __m512i tint, __m512i ws, __m512i wd, __m512 inv) {
  const __m512i byte = _mm512_set1_epi32(0xFF);
  __m512i c = Div255x16Lanes(_mm512_mullo_epi32(_mm512_and_si512(_mm512_srli_epi32(p, kShift), byte), tint));
  __m512i dc = _mm512_and_si512(_mm512_srli_epi32(d, kShift), byte);
  __m512i num = _mm512_add_epi32(_mm512_mullo_epi32(c, ws), _mm512_mullo_epi32(dc, wd));
  __m512 v = _mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(num), inv), _mm512_set1_ps(0.5f));
  return _mm512_slli_epi32(_mm512_cvttps_epi32(v), kShift);
}

MFN_AVX512 inline __m512i BlendOverTransparent16(__m512i p, __m512i d, __m512i da, __m512i tr, __m512i tg, __m512i tb,
                                                 __m512i a) {
  const __m512i byte = _mm512_set1_epi32(0xFF);
  __m512i ws = _mm512_mullo_epi32(a, byte);
  __m512i wd = _mm512_mullo_epi32(da, _mm512_sub_epi32(byte, a));
  __m512i total = _mm512_add_epi32(ws, wd);
  __m512 inv = _mm512_div_ps(_mm512_set1_ps(1.0f), _mm512_cvtepi32_ps(total));
  __m512i out = _mm512_or_si512(
      _mm512_or_si512(MixChannel16<0>(p, d, tr, ws, wd, inv), MixChannel16<8>(p, d, tg, ws, wd, inv)),
      _mm512_or_si512(MixChannel16<16>(p, d, tb, ws, wd, inv), _mm512_slli_epi32(Div255x16Lanes(total), 24)));
  const __mmask16 keep =
      _mm512_cmpeq_epi32_mask(a, _mm512_setzero_si512()) | _mm512_cmpeq_epi32_mask(total, _mm512_setzero_si512());
  return _mm512_mask_blend_epi32(keep, out, d);
}

struct Wide16 {
  __m512i lo, hi;  // pixels 0,1,4,5,8,9,12,13 and 2,3,6,7,10,11,14,15
};

MFN_AVX512 inline Wide16 Unpack16(__m512i p) {
  const __m512i zero = _mm512_setzero_si512();
  return {_mm512_unpacklo_epi8(p, zero), _mm512_unpackhi_epi8(p, zero)};
}

MFN_AVX512 inline Wide16 Spread16(__m512i w) {
  w = _mm512_or_si512(w, _mm512_slli_epi32(w, 16));
  return {_mm512_unpacklo_epi32(w, w), _mm512_unpackhi_epi32(w, w)};
}

MFN_AVX512 inline __m512i Div255Words(__m512i x) {
  x = _mm512_add_epi16(x, _mm512_set1_epi16(128));
  return _mm512_srli_epi16(_mm512_add_epi16(x, _mm512_srli_epi16(x, 8)), 8);
}

MFN_AVX512 inline __m512i LerpWords(__m512i p, __m512i q, __m512i w) {
  __m512i iw = _mm512_sub_epi16(_mm512_set1_epi16(256), w);
  return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(p, iw), _mm512_mullo_epi16(q, w)), 8);
}

MFN_AVX512 inline Wide16 LerpWords(const Wide16& p, const Wide16& q, const Wide16& w) {
  return {LerpWords(p.lo, q.lo, w.lo), LerpWords(p.hi, q.hi, w.hi)};
}

MFN_AVX512 inline __m512i BlendOpaqueWords(__m512i p, __m512i d, __m512i tint, __m512i coverage, __m512i& alpha) {
  __m512i c = Div255Words(_mm512_mullo_epi16(p, tint));
  __m512i ca = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  __m512i a = Div255Words(_mm512_mullo_epi16(ca, coverage));
  alpha = a;
  __m512i ia = _mm512_sub_epi16(_mm512_set1_epi16(255), a);
  return Div255Words(_mm512_add_epi16(_mm512_mullo_epi16(c, a), _mm512_mullo_epi16(d, ia)));
}

// Texel pairs for sixteen pixels, in pixel order: two halves of eight.
MFN_AVX512 inline void GatherPairs16(const uint32_t* tex, __m512i index, __m512i& left, __m512i& right) {
  alignas(64) int at[16];
  _mm512_store_si512(at, index);
  __m256i l0, r0, l1, r1;
  Engine::detail::LoadTexelPairs(tex, at, l0, r0);
  Engine::detail::LoadTexelPairs(tex, at + 8, l1, r1);
  left = _mm512_inserti64x4(_mm512_castsi256_si512(l0), l1, 1);
  right = _mm512_inserti64x4(_mm512_castsi256_si512(r0), r1, 1);
}

MFN_AVX512 void StampRowAvx512(const StampRowArgs& s) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i maxX1 = _mm512_set1_epi32(s.texWidth - 2), maxY = _mm512_set1_epi32(s.texHeight - 1);
  const __m512i zero = _mm512_setzero_si512(), byte = _mm512_set1_epi32(0xFF), one = _mm512_set1_epi32(1);
  const __m512i stride = _mm512_set1_epi32(s.texWidth);
  const __m512i w256 = _mm512_set1_epi32(256);
  const __m512i tr = _mm512_set1_epi32(int(s.r)), tg = _mm512_set1_epi32(int(s.g)), tb = _mm512_set1_epi32(int(s.b));
  const __m512i tint16 = _mm512_set1_epi64(int64_t(s.r) | int64_t(s.g) << 16 | int64_t(s.b) << 32 | int64_t(s.a) << 48);
  const __m512i opaque = _mm512_set1_epi32(int(0xFF000000u));
  const __m512i origin = _mm512_set1_epi32(int(s.origin));
  const uint32_t* tex = s.tex;
  __m512i U = _mm512_add_epi32(_mm512_set1_epi32(int(s.u)), _mm512_mullo_epi32(lane, _mm512_set1_epi32(int(s.du))));
  __m512i V = _mm512_add_epi32(_mm512_set1_epi32(int(s.v)), _mm512_mullo_epi32(lane, _mm512_set1_epi32(int(s.dv))));
  const __m512i dU = _mm512_set1_epi32(int(s.du * 16)), dV = _mm512_set1_epi32(int(s.dv * 16));
  // Groups of sixteen while more than eight pixels are left; the last eight
  // or fewer go to the AVX2 loop, which fetches half the texels for them
  // (each pixel's bytes are the same in either loop).
  int i = 0;
  for (; s.n - i > 8; i += 16, U = _mm512_add_epi32(U, dU), V = _mm512_add_epi32(V, dV)) {
    const int count = s.n - i < 16 ? s.n - i : 16;
    const __mmask16 active = __mmask16((1u << count) - 1);
    __m512i d = _mm512_maskz_loadu_epi32(active, s.dst + i);
    __m512i dstAlpha = _mm512_srli_epi32(d, 24);
    // Inactive lanes count as opaque so they do not leave the integer path.
    const __mmask16 opaqueLanes = _mm512_cmpeq_epi32_mask(dstAlpha, byte) | __mmask16(~active);
    __m512i iu = _mm512_srai_epi32(U, kFix), iv = _mm512_srai_epi32(V, kFix);
    __m512i wx = _mm512_and_si512(_mm512_srli_epi32(U, kFix - 8), byte);
    __m512i wy = _mm512_and_si512(_mm512_srli_epi32(V, kFix - 8), byte);
    // The pair moved inside at the edges, as in the AVX2 loop.
    wx = _mm512_mask_mov_epi32(wx, _mm512_cmplt_epi32_mask(iu, zero), zero);
    wx = _mm512_mask_mov_epi32(wx, _mm512_cmpgt_epi32_mask(iu, maxX1), w256);
    __m512i x0 = _mm512_min_epi32(_mm512_max_epi32(iu, zero), maxX1);
    __m512i y0 = _mm512_mullo_epi32(_mm512_min_epi32(_mm512_max_epi32(iv, zero), maxY), stride);
    __m512i y1 = _mm512_mullo_epi32(_mm512_min_epi32(_mm512_max_epi32(_mm512_add_epi32(iv, one), zero), maxY), stride);
    __m512i p00, p01, p10, p11;
    GatherPairs16(tex, _mm512_add_epi32(y0, x0), p00, p01);
    GatherPairs16(tex, _mm512_add_epi32(y1, x0), p10, p11);
    const Wide16 wx16 = Spread16(wx), wy16 = Spread16(wy);
    const Wide16 p16 =
        LerpWords(LerpWords(Unpack16(p00), Unpack16(p01), wx16), LerpWords(Unpack16(p10), Unpack16(p11), wx16), wy16);
    __m512i coverage = s.mask ? _mm512_srli_epi32(_mm512_maskz_loadu_epi32(active, s.mask + i), 24) : byte;
    if (s.region)
      coverage = _mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(_mm512_maskz_loadu_epi32(active, s.region + i), origin),
                                        coverage);
    const Wide16 cov16 = Spread16(coverage), d16 = Unpack16(d);
    Wide16 a16;
    __m512i out = _mm512_or_si512(_mm512_packus_epi16(BlendOpaqueWords(p16.lo, d16.lo, tint16, cov16.lo, a16.lo),
                                                      BlendOpaqueWords(p16.hi, d16.hi, tint16, cov16.hi, a16.hi)),
                                  opaque);
    if (opaqueLanes != 0xFFFF) {
      __m512i p = _mm512_packus_epi16(p16.lo, p16.hi);
      __m512i a = _mm512_srli_epi32(_mm512_packus_epi16(a16.lo, a16.hi), 24);
      out = _mm512_mask_blend_epi32(opaqueLanes, BlendOverTransparent16(p, d, dstAlpha, tr, tg, tb, a), out);
    }
    _mm512_mask_storeu_epi32(s.dst + i, active, out);
  }
  if (i < s.n) StampRowAvx2(s, i);
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef MFN_AVX512
#endif
}  // namespace

void StampRowPortable(const StampRowArgs& args, int from) {
  for (int i = from; i < args.n; ++i) StampPixel(args, i);
}

namespace {

// Whether the vector loops may run: a brush of two columns at least (pairs of
// neighbouring texels are loaded together), coordinates along the span, and
// `lanes` steps of them, inside 32-bit lanes. (Unused where no vector loop
// is built.)
[[maybe_unused]] bool FitsLanes(const StampRowArgs& s, int lanes) {
  constexpr int64_t kLimit = int64_t(1) << 30;
  int64_t u1 = s.u + s.du * s.n, v1 = s.v + s.dv * s.n;
  return s.texWidth >= 2 && std::max({std::abs(s.u), std::abs(s.v), std::abs(u1), std::abs(v1)}) < kLimit &&
         std::abs(s.du) * lanes < kLimit && std::abs(s.dv) * lanes < kLimit;
}

}  // namespace

bool StampRowWith(StampRowLoop loop, const StampRowArgs& s) {
#if MFN_X86
  const Engine::Simd::Features& cpu = Engine::Simd::Available();
  if (loop == StampRowLoop::Avx512 && cpu.avx512bw && FitsLanes(s, 16)) {
    StampRowAvx512(s);
    return true;
  }
  if (loop == StampRowLoop::Avx2 && cpu.avx2 && FitsLanes(s, 8)) {
    StampRowAvx2(s);
    return true;
  }
#elif MFN_WASM_SIMD
  if (loop == StampRowLoop::Simd128 && Engine::Simd::Available().simd128 && FitsLanes(s, 4)) {
    StampRowSimd128(s);
    return true;
  }
#else
  (void)loop, (void)s;
#endif
  return false;
}

void StampRow(const StampRowArgs& s) {
  if (StampRowWith(StampRowLoop::Avx512, s) || StampRowWith(StampRowLoop::Avx2, s) ||
      StampRowWith(StampRowLoop::Simd128, s))
    return;
  StampRowPortable(s, 0);
}

}  // namespace FernHall::Games::Painting::Tools::detail
