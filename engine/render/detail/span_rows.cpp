#include "engine/render/detail/span_rows.h"

#include "engine/core/simd.h"
#if MFN_X86
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/detail/bilinear_lerp.h"
#include "engine/render/detail/blend.h"
#include "engine/render/detail/kept_texel_rows.h"
#include "engine/render/detail/sampling.h"
#include "engine/render/detail/span_rows_simd128.h"
#include "engine/render/detail/texel_pairs.h"
#include "engine/render/texel_span.h"

namespace Engine {

using detail::BlendOver;
using detail::Lerp2x2;
#if MFN_X86
using detail::Lerp2x2x8;
#endif
using detail::Mul8;
using detail::TexelOf;
using detail::WeightOf;
using detail::WrapCoord;

namespace {

constexpr int kFix = detail::kTexelFix;
constexpr uint32_t kPair = detail::kChannelPair;

// The vector rows this build and CPU offer: AVX2 on x86, SIMD128 in a
// WebAssembly build for it.
bool VectorRowsAvailable() { return Simd::Available().avx2 || Simd::Available().simd128; }
bool s_vectors = VectorRowsAvailable();

// Div255 of both 16-bit fields of a word.
inline uint32_t Div255Pair(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & kPair)) >> 8) & kPair;
}

// "Over" onto an opaque pixel: Div255(s * a + d * (255 - a)) per channel.
inline uint32_t OverOpaque(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24, ia = 255 - a;
  uint32_t rb = Div255Pair((s & kPair) * a + (d & kPair) * ia);
  uint32_t g = Div255Pair(((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia);
  return rb | g << 8 | 0xFF000000u;
}

inline void OverPixel(uint32_t& d, uint32_t s) {
  if ((d >> 24) == 255) {
    d = OverOpaque(s, d);
    return;
  }
  BlendOver(reinterpret_cast<Color32&>(d), s & 0xFF, (s >> 8) & 0xFF, (s >> 16) & 0xFF, s >> 24);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Pixels i of [from, to) whose coordinate c + d*i lies in [0, limit): an interval.
void InsideRange(int64_t c, int64_t d, int64_t limit, int& from, int& to) {
  if (d == 0) {
    if (c < 0 || c >= limit) to = from;
    return;
  }
  int64_t lo, hi;  // i in [lo, hi]
  if (d > 0) {
    lo = CeilDiv(-c, d);
    hi = FloorDiv(limit - 1 - c, d);
  } else {
    lo = CeilDiv(c - limit + 1, -d);
    hi = FloorDiv(c, -d);
  }
  from = int(std::clamp<int64_t>(lo, from, to));
  to = int(std::clamp<int64_t>(hi + 1, from, to));
}

// The reference sampler: every pixel wrapped by the texture's mode.
template <TextureWrapMode kWrap, bool kBilinear>
void FetchWrapped(const TexelSpan& s, int from, int n, uint32_t* out) {
  const BoundTexture& t = *s.texture;
  const uint32_t* px = reinterpret_cast<const uint32_t*>(t.pixels);
  const int w = t.width, h = t.height;
  for (int i = 0; i < n; ++i) {
    int64_t x = s.x + s.dx * (from + i), y = s.y + s.dy * (from + i);
    if constexpr (kBilinear) {
      int x0 = TexelOf(x), y0 = TexelOf(y);
      int xa = WrapCoord(x0, w, kWrap), xb = WrapCoord(x0 + 1, w, kWrap);
      const uint32_t* ra = px + size_t(WrapCoord(y0, h, kWrap)) * size_t(w);
      const uint32_t* rb = px + size_t(WrapCoord(y0 + 1, h, kWrap)) * size_t(w);
      uint32_t wx = WeightOf(x);
      out[i] = Lerp2x2(Lerp2x2(ra[xa], ra[xb], wx), Lerp2x2(rb[xa], rb[xb], wx), WeightOf(y));
    } else {
      out[i] = px[size_t(WrapCoord(TexelOf(y), h, kWrap)) * size_t(w) + size_t(WrapCoord(TexelOf(x), w, kWrap))];
    }
  }
}

template <bool kBilinear>
void FetchGeneral(const TexelSpan& s, int from, int n, uint32_t* out) {
  switch (s.texture->wrap) {  // once per run of pixels
    case TextureWrapMode::Clamp: return FetchWrapped<TextureWrapMode::Clamp, kBilinear>(s, from, n, out);
    case TextureWrapMode::Repeat: return FetchWrapped<TextureWrapMode::Repeat, kBilinear>(s, from, n, out);
    case TextureWrapMode::Mirror: return FetchWrapped<TextureWrapMode::Mirror, kBilinear>(s, from, n, out);
    case TextureWrapMode::MirrorOnce: return FetchWrapped<TextureWrapMode::MirrorOnce, kBilinear>(s, from, n, out);
  }
}

// A horizontal bilinear run with both taps inside the row pair: pixels [from, to).
struct BilinearRows {
  const uint32_t *ra, *rb;
  uint32_t wy;
};

void BilinearRunPortable(const TexelSpan& s, const BilinearRows& r, int from, int to, uint32_t* out) {
  for (int i = from; i < to; ++i) {
    int64_t x = s.x + s.dx * i;
    int x0 = TexelOf(x);
    uint32_t wx = WeightOf(x);
    out[i] = Lerp2x2(Lerp2x2(r.ra[x0], r.ra[x0 + 1], wx), Lerp2x2(r.rb[x0], r.rb[x0 + 1], wx), r.wy);
  }
}

#if MFN_X86
__attribute__((target("avx2"))) void BilinearRunAvx2(const TexelSpan& s, const BilinearRows& r, int from, int to,
                                                     uint32_t* out) {
  // Inside the row pair every coordinate is below 2^31, so lanes are 32-bit.
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i step = _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(s.dx)));
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i wy = _mm256_set1_epi16(int16_t(r.wy));
  int i = from;
  if (s.dx == int64_t(1) << kFix) {
    // One texel a pixel (a picture drawn unscaled between pixel centres):
    // every pixel has the same weight and its taps are the next texels, so
    // both are plain loads.
    const uint32_t* ra = r.ra + TexelOf(s.x);
    const uint32_t* rb = r.rb + TexelOf(s.x);
    const __m256i wx = _mm256_set1_epi32(int(WeightOf(s.x) | WeightOf(s.x) << 16));
    for (; i + 8 <= to; i += 8) {
      const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ra + i));
      const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ra + i + 1));
      const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rb + i));
      const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rb + i + 1));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                          Lerp2x2x8(Lerp2x2x8(a0, a1, wx), Lerp2x2x8(b0, b1, wx), wy));
    }
    BilinearRunPortable(s, r, i, to, out);
    return;
  }
  for (; i + 8 <= to; i += 8) {
    __m256i x = _mm256_add_epi32(_mm256_set1_epi32(int(s.x + s.dx * i)), step);
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_srai_epi32(x, kFix));
    __m256i wx = _mm256_and_si256(_mm256_srli_epi32(x, kFix - 8), byte);
    wx = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
    __m256i a0, a1, b0, b1;
    detail::LoadTexelPairs(r.ra, at, a0, a1);
    detail::LoadTexelPairs(r.rb, at, b0, b1);
    __m256i top = Lerp2x2x8(a0, a1, wx);
    __m256i bottom = Lerp2x2x8(b0, b1, wx);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Lerp2x2x8(top, bottom, wy));
  }
  BilinearRunPortable(s, r, i, to, out);
}
#endif

// dx beyond this many 16.16 units would let 32-bit lanes overflow within 8 pixels.
constexpr int64_t kMaxLaneStep = int64_t(1) << 27;

}  // namespace

bool SpanRowsUseVectors() { return s_vectors; }
void SetSpanRowsVectorsForTesting(bool enabled) { s_vectors = enabled && VectorRowsAvailable(); }

TexelSpan MakeTexelSpan(const BoundTexture& t, Vector2 uv, Vector2 duv) {
  TexelSpan s;
  s.texture = &t;
  s.bilinear = t.filter != FilterMode::Point;
  const float shift = s.bilinear ? 0.5f : 0.0f;
  auto start = [](float texel) {  // to 1/256 of a texel, then 16.16; NaN and huge values to 0
    if (!(texel > -1e7f && texel < 1e7f)) return int64_t(0);
    return int64_t(std::llround(double(texel) * 256.0)) << 8;
  };
  auto step = [](float texels) {
    if (!(texels > -1e6f && texels < 1e6f)) return int64_t(0);
    return int64_t(std::llround(double(texels) * 65536.0));
  };
  s.x = start(uv.x * float(t.width) - shift);
  s.y = start(uv.y * float(t.height) - shift);
  s.dx = step(duv.x * float(t.width));
  s.dy = step(duv.y * float(t.height));
  return s;
}

const uint32_t* TexelsInPlace(const TexelSpan& s, int from, int n) {
  if (s.dx != (int64_t(1) << kFix) || s.dy != 0) return nullptr;
  if (s.bilinear && ((s.x | s.y) & 0xFFFF) != 0) return nullptr;  // weights would not be zero
  const BoundTexture& t = *s.texture;
  int64_t x = (s.x >> kFix) + from, y = s.y >> kFix;
  if (x < 0 || x + n > t.width || y < 0 || y >= t.height) return nullptr;
  return reinterpret_cast<const uint32_t*>(t.pixels) + size_t(y) * size_t(t.width) + size_t(x);
}

void FetchTexelsGeneral(const TexelSpan& s, int from, int n, uint32_t* out) {
  if (s.bilinear) FetchGeneral<true>(s, from, n, out);
  else FetchGeneral<false>(s, from, n, out);
}

namespace {

// Nearest texels along one texture row: where the pixels' texels are inside
// the row (the wrap changes none of them there) each is read directly.
void FetchNearestRow(const TexelSpan& s, int from, int n, uint32_t* out) {
  const BoundTexture& t = *s.texture;
  const uint32_t* row =
      reinterpret_cast<const uint32_t*>(t.pixels) + size_t(WrapCoord(TexelOf(s.y), t.height, t.wrap)) * size_t(t.width);
  int a = from, b = from + n;
  InsideRange(s.x, s.dx, int64_t(t.width) << kFix, a, b);
  uint32_t* o = out - from;  // out indexed by pixel
  if (a > from) FetchTexelsGeneral(s, from, a - from, out);
  for (int i = a; i < b; ++i) o[i] = row[TexelOf(s.x + s.dx * i)];
  if (b < from + n) FetchTexelsGeneral(s, b, from + n - b, o + b);
}

}  // namespace

void FetchTexels(const TexelSpan& s, int from, int n, uint32_t* out) {
  const BoundTexture& t = *s.texture;
  if (!s.bilinear && s.dy == 0) {
    FetchNearestRow(s, from, n, out);
    return;
  }
  if (!s.bilinear || s.dy != 0 || t.width < 2 || s.dx > kMaxLaneStep || s.dx < -kMaxLaneStep) {
    FetchTexelsGeneral(s, from, n, out);
    return;
  }
  // One row pair for the whole run; the wrap applies to it once.
  int y0 = TexelOf(s.y);
  const uint32_t* px = reinterpret_cast<const uint32_t*>(t.pixels);
  BilinearRows rows{px + size_t(WrapCoord(y0, t.height, t.wrap)) * size_t(t.width),
                    px + size_t(WrapCoord(y0 + 1, t.height, t.wrap)) * size_t(t.width), WeightOf(s.y)};
  // Pixels whose left tap is in [0, width - 2], so the right tap is inside too.
  int a = from, b = from + n;
  InsideRange(s.x, s.dx, int64_t(t.width - 1) << kFix, a, b);
  uint32_t* o = out - from;  // out indexed by pixel
  if (a > from) FetchTexelsGeneral(s, from, a - from, out);
  // A magnified run comes from the texture rows this draw lerped across before.
  if (!detail::FetchFromKeptRows(s, rows.ra, rows.rb, rows.wy, a, b, o, s_vectors)) {
#if MFN_X86
    if (s_vectors)
      BilinearRunAvx2(s, rows, a, b, o);
    else
      BilinearRunPortable(s, rows, a, b, o);
#elif MFN_WASM_SIMD
    // The vector row leaves the last few pixels (fewer than four) to the portable one.
    const int done = s_vectors ? detail::simd128::BilinearRun(rows.ra, rows.rb, rows.wy, s.x, s.dx, a, b, o) : a;
    BilinearRunPortable(s, rows, done, b, o);
#else
    BilinearRunPortable(s, rows, a, b, o);
#endif
  }
  if (b < from + n) FetchTexelsGeneral(s, b, from + n - b, o + b);
}

namespace detail {

void TintRowPortable(uint32_t* p, int n, uint32_t tint, int from) {
  const uint32_t tr = tint & 0xFF, tg = (tint >> 8) & 0xFF, tb = (tint >> 16) & 0xFF, ta = tint >> 24;
  for (int i = from; i < n; ++i) {
    uint32_t c = p[i];
    p[i] = Mul8(c & 0xFF, tr) | Mul8((c >> 8) & 0xFF, tg) << 8 | Mul8((c >> 16) & 0xFF, tb) << 16 |
           Mul8(c >> 24, ta) << 24;
  }
}

#if MFN_X86
// Channel times tint channel, then Div255, in 16-bit lanes.
__attribute__((target("avx2"))) static inline __m256i Mul8x16(__m256i c, __m256i t16) {
  __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(c, t16), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) static void TintRowAvx2(uint32_t* p, int n, uint32_t tint) {
  // The tint's four channels repeated across the 16-bit lanes of two pixels' worth.
  const __m256i t16 = _mm256_set1_epi64x(int64_t(_mm_cvtsi128_si64(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(int(tint))))));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i lo = Mul8x16(_mm256_unpacklo_epi8(c, zero), t16), hi = Mul8x16(_mm256_unpackhi_epi8(c, zero), t16);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), _mm256_packus_epi16(lo, hi));
  }
  TintRowPortable(p, n, tint, i);
}
#endif

void TintRow(uint32_t* p, int n, uint32_t tint) {
  if (tint == 0xFFFFFFFFu) return;
#if MFN_X86
  if (s_vectors) {
    TintRowAvx2(p, n, tint);
    return;
  }
#elif MFN_WASM_SIMD
  if (s_vectors) {
    simd128::TintRow(p, n, tint);
    return;
  }
#endif
  TintRowPortable(p, n, tint, 0);
}

void BlendOverRowPortable(uint32_t* dst, const uint32_t* src, int n, int from) {
  for (int i = from; i < n; ++i) OverPixel(dst[i], src[i]);
}

#if MFN_X86
// Div255Pair in each 32-bit lane.
__attribute__((target("avx2"))) static inline __m256i Div255Pairx8(__m256i x) {
  const __m256i pair = _mm256_set1_epi32(int(kPair));
  x = _mm256_add_epi32(x, _mm256_set1_epi32(0x00800080));
  return _mm256_and_si256(_mm256_srli_epi32(_mm256_add_epi32(x, _mm256_and_si256(_mm256_srli_epi32(x, 8), pair)), 8),
                          pair);
}

__attribute__((target("avx2"))) static void BlendOverRowAvx2(uint32_t* dst, const uint32_t* src, int n) {
  const __m256i pair = _mm256_set1_epi32(int(kPair)), byte = _mm256_set1_epi32(0xFF);
  const __m256i c255 = _mm256_set1_epi16(255);
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, opaque), opaque)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);  // opaque texels are written as they are
      continue;
    }
    __m256i a = _mm256_srli_epi32(s, 24);
    int transparent = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
    if (transparent == -1) continue;  // nothing to draw here
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, opaque), opaque)) != -1) {
      BlendOverRowPortable(dst + i, src + i, 8, 0);  // a see-through target: the exact division
      continue;
    }
    // Products and sums fit 16 bits (at most 255 x 255): 16-bit multiplies,
    // the alpha in both halves of each lane.
    a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    __m256i ia = _mm256_sub_epi16(c255, a);
    __m256i rb = Div255Pairx8(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, pair), a),
                                               _mm256_mullo_epi16(_mm256_and_si256(d, pair), ia)));
    __m256i g = Div255Pairx8(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(s, 8), byte), a),
                                              _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), byte), ia)));
    __m256i out = _mm256_or_si256(_mm256_or_si256(rb, _mm256_slli_epi32(g, 8)), opaque);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
  }
  BlendOverRowPortable(dst, src, n, i);
}
#endif

void BlendOverRow(uint32_t* dst, const uint32_t* src, int n) {
#if MFN_X86
  if (s_vectors) {
    BlendOverRowAvx2(dst, src, n);
    return;
  }
#elif MFN_WASM_SIMD
  if (s_vectors) {
    simd128::BlendOverRow(dst, src, n);
    return;
  }
#endif
  BlendOverRowPortable(dst, src, n, 0);
}

#if MFN_X86
// Eight opaque pixels at a time, the same sums as the portable row.
__attribute__((target("avx2"))) static int BlendOverConstantRowAvx2(uint32_t* dst, int n, uint32_t srb, uint32_t sg,
                                                                    uint32_t ia) {
  const __m256i pair = _mm256_set1_epi32(int(kPair)), byte = _mm256_set1_epi32(0xFF);
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i vrb = _mm256_set1_epi32(int(srb)), vg = _mm256_set1_epi32(int(sg)),
                via = _mm256_set1_epi16(int16_t(ia));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, opaque), opaque)) != -1) break;
    __m256i rb = Div255Pairx8(_mm256_add_epi16(vrb, _mm256_mullo_epi16(_mm256_and_si256(d, pair), via)));
    __m256i g =
        Div255Pairx8(_mm256_add_epi16(vg, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), byte), via)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_or_si256(_mm256_or_si256(rb, _mm256_slli_epi32(g, 8)), opaque));
  }
  return i;
}
#endif

void BlendOverConstantRow(uint32_t* dst, int n, uint32_t src) {
  uint32_t a = src >> 24;
  if (a == 0) return;
  // Opaque pixels see the same lerp everywhere: precompute its source half.
  uint32_t ia = 255 - a;
  uint32_t srb = (src & kPair) * a, sg = ((src >> 8) & 0xFF) * a;
  // The vector rows stop at the first see-through pixel; the rest go one by one.
#if MFN_X86
  const int done = s_vectors ? BlendOverConstantRowAvx2(dst, n, srb, sg, ia) : 0;
#elif MFN_WASM_SIMD
  const int done = s_vectors ? simd128::BlendOverConstantRow(dst, n, srb, sg, ia) : 0;
#else
  const int done = 0;
#endif
  for (int i = done; i < n; ++i) {
    uint32_t d = dst[i];
    if ((d >> 24) == 255) {
      dst[i] = Div255Pair(srb + (d & kPair) * ia) | Div255Pair(sg + ((d >> 8) & 0xFF) * ia) << 8 | 0xFF000000u;
    } else {
      OverPixel(dst[i], src);
    }
  }
}

void CopyOpaqueRow(uint32_t* dst, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
}

}  // namespace detail

}  // namespace Engine
