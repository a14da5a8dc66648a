#include "engine/render/detail/kept_texel_rows.h"

#include <memory>

#include "engine/render/detail/bilinear_lerp.h"
#include "engine/render/detail/texel_pairs.h"

namespace Engine::detail {

namespace {

// A direct-mapped table: a full-screen draw keeps two texture rows for each
// of its aligned spans across (2 x 43 at 2732 pixels), well inside it.
constexpr int kEntries = 512;

struct Entry {
  uint64_t epoch = 0;  // the draw that lerped it; 0: never
  const uint32_t* row = nullptr;
  int64_t x = 0, dx = 0;
  int from = 0, to = 0;
  alignas(32) uint32_t texels[kKeptRunMax];
};

struct Table {
  uint64_t epoch = 1;
  Entry entries[kEntries];
};

// Made on a thread's first magnified draw (about 150 KB), kept for the thread's life.
thread_local std::unique_ptr<Table> t_table;

Table& TheTable() {
  if (!t_table) t_table = std::make_unique<Table>();
  return *t_table;
}

size_t Slot(const uint32_t* row, int64_t x, int from) {
  uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(row)) * 0x9E3779B97F4A7C15ull;
  h ^= uint64_t(x) * 0xBF58476D1CE4E5B9ull + uint64_t(uint32_t(from));
  return size_t((h ^ (h >> 29)) % kEntries);
}

// The horizontal taps of `row` for pixels [from, to): out[i - from].
// Returns whether every lerped texel is opaque.
bool LerpAcross(const TexelSpan& s, const uint32_t* row, int from, int to, uint32_t* out) {
  uint32_t all = 0xFF000000u;
  for (int i = from; i < to; ++i) {
    const int64_t x = s.x + s.dx * i;
    const int x0 = TexelOf(x);
    all &= out[i - from] = Lerp2x2(row[x0], row[x0 + 1], WeightOf(x));
  }
  return all == 0xFF000000u;
}

#if MFN_WASM_SIMD
bool AllOpaque(const uint32_t* p, int n) {
  uint32_t all = 0xFF000000u;
  for (int i = 0; i < n; ++i) all &= p[i];
  return all == 0xFF000000u;
}
#endif

void LerpDown(const uint32_t* top, const uint32_t* bottom, uint32_t wy, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i) out[i] = Lerp2x2(top[i], bottom[i], wy);
}

#if MFN_X86
// Runs of the kept-row length have coordinates below 2^31 (inside the row), so lanes are 32-bit.
__attribute__((target("avx2"))) bool LerpAcrossAvx2(const TexelSpan& s, const uint32_t* row, int from, int to,
                                                    uint32_t* out) {
  __m256i all = _mm256_set1_epi32(-1);
  const int width = s.texture->width;
  const __m256i step = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(int(s.dx)));
  const __m256i byte = _mm256_set1_epi32(0xFF);
  int i = from;
  for (; i + 8 <= to; i += 8) {
    __m256i x = _mm256_add_epi32(_mm256_set1_epi32(int(s.x + s.dx * i)), step);
    __m256i at = _mm256_srai_epi32(x, kTexelFix);
    __m256i wx = _mm256_and_si256(_mm256_srli_epi32(x, kTexelFix - 8), byte);
    wx = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
    __m256i left, right;
    // Stepping forward by less than a texel, eight pixels tap at most nine
    // neighbouring texels: two loads and a permute each instead of eight
    // gathered pairs, where the nine lie inside the row.
    const int first = TexelOf(s.x + s.dx * i);
    if (s.dx >= 0 && s.dx < (int64_t(1) << kTexelFix) && first + 9 <= width) {
      const __m256i lane = _mm256_sub_epi32(at, _mm256_set1_epi32(first));
      left = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first)), lane);
      right = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first + 1)), lane);
    } else {
      alignas(32) int taps[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(taps), at);
      LoadTexelPairs(row, taps, left, right);
    }
    const __m256i lerped = Lerp2x2x8(left, right, wx);
    all = _mm256_and_si256(all, lerped);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (i - from)), lerped);
  }
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(all, alpha), alpha)) == -1;
  return LerpAcross(s, row, i, to, out + (i - from)) && opaque;
}

__attribute__((target("avx2"))) void LerpDownAvx2(const uint32_t* top, const uint32_t* bottom, uint32_t wy, int n,
                                                  uint32_t* out) {
  const __m256i w = _mm256_set1_epi16(int16_t(wy));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Lerp2x2x8(t, b, w));
  }
  LerpDown(top + i, bottom + i, wy, n - i, out + i);
}
#endif

#if MFN_WASM_SIMD
// Four pixels at a time, as the AVX2 rows do eight.
void LerpAcrossSimd128(const TexelSpan& s, const uint32_t* row, int from, int to, uint32_t* out) {
  const int width = s.texture->width;
  const v128_t step = wasm_i32x4_mul(wasm_i32x4_make(0, 1, 2, 3), wasm_i32x4_splat(int(s.dx)));
  const v128_t byte = wasm_i32x4_splat(0xFF);
  int i = from;
  for (; i + 4 <= to; i += 4) {
    v128_t x = wasm_i32x4_add(wasm_i32x4_splat(int(s.x + s.dx * i)), step);
    v128_t at = wasm_i32x4_shr(x, kTexelFix);
    v128_t wx = wasm_v128_and(wasm_u32x4_shr(x, kTexelFix - 8), byte);
    wx = wasm_v128_or(wx, wasm_i32x4_shl(wx, 16));
    v128_t left, right;
    // Stepping forward by less than a texel, four pixels tap texels first to
    // first + 4: two loads and a byte swizzle each instead of four loaded
    // pairs, where those lie inside the row.
    const int first = TexelOf(s.x + s.dx * i);
    if (s.dx >= 0 && s.dx < (int64_t(1) << kTexelFix) && first + 5 <= width) {
      // Byte k of each lane picks byte 4 x (at - first) + k of the four texels.
      v128_t lane = wasm_i32x4_mul(wasm_i32x4_sub(at, wasm_i32x4_splat(first)), wasm_i32x4_splat(0x04040404));
      lane = wasm_i32x4_add(lane, wasm_i32x4_splat(0x03020100));
      left = wasm_i8x16_swizzle(wasm_v128_load(row + first), lane);
      right = wasm_i8x16_swizzle(wasm_v128_load(row + first + 1), lane);
    } else {
      LoadTexelPairs(row, at, left, right);
    }
    wasm_v128_store(out + (i - from), Lerp2x2x4(left, right, wx));
  }
  LerpAcross(s, row, i, to, out + (i - from));
}

void LerpDownSimd128(const uint32_t* top, const uint32_t* bottom, uint32_t wy, int n, uint32_t* out) {
  const v128_t w = wasm_i16x8_splat(int16_t(wy));
  int i = 0;
  for (; i + 4 <= n; i += 4)
    wasm_v128_store(out + i, Lerp2x2x4(wasm_v128_load(top + i), wasm_v128_load(bottom + i), w));
  LerpDown(top + i, bottom + i, wy, n - i, out + i);
}
#endif

}  // namespace

bool LerpTexelsAcross(const TexelSpan& s, const uint32_t* row, int from, int to, uint32_t* out, bool vectors) {
#if MFN_X86
  if (vectors) return LerpAcrossAvx2(s, row, from, to, out);
#elif MFN_WASM_SIMD
  if (vectors) {
    LerpAcrossSimd128(s, row, from, to, out);
    return AllOpaque(out, to - from);
  }
#endif
  (void)vectors;
  return LerpAcross(s, row, from, to, out);
}

void LerpTexelsDown(const uint32_t* top, const uint32_t* bottom, uint32_t wy, int n, uint32_t* out, bool vectors) {
#if MFN_X86
  if (vectors) return LerpDownAvx2(top, bottom, wy, n, out);
#elif MFN_WASM_SIMD
  if (vectors) return LerpDownSimd128(top, bottom, wy, n, out);
#endif
  (void)vectors;
  LerpDown(top, bottom, wy, n, out);
}

namespace {

// The kept horizontal taps of `row` for this run, lerped now if this draw has not yet.
const uint32_t* Across(Table& table, const TexelSpan& s, const uint32_t* row, int from, int to, bool vectors) {
  Entry& e = table.entries[Slot(row, s.x, from)];
  if (e.epoch == table.epoch && e.row == row && e.x == s.x && e.dx == s.dx && e.from == from && e.to == to)
    return e.texels;
  LerpTexelsAcross(s, row, from, to, e.texels, vectors);
  e.epoch = table.epoch, e.row = row, e.x = s.x, e.dx = s.dx, e.from = from, e.to = to;
  return e.texels;
}

}  // namespace

bool FetchFromKeptRows(const TexelSpan& s, const uint32_t* ra, const uint32_t* rb, uint32_t wy, int from, int to,
                       uint32_t* out, bool vectors) {
  // Minified, each texture row pair serves one pixel row: nothing to share.
  constexpr int64_t kOneTexel = int64_t(1) << kTexelFix;
  if (!s.keepRows || to <= from || to - from > kKeptRunMax || s.dx >= kOneTexel || s.dx <= -kOneTexel) return false;
  Table& table = TheTable();
  const uint32_t* top = Across(table, s, ra, from, to, vectors);
  if (wy == 0) {  // the lower row has no weight: Lerp2x2 gives the upper as it is
    for (int i = from; i < to; ++i) out[i] = top[i - from];
    return true;
  }
  // Both rows in one slot: the lower is lerped beside the kept upper one.
  alignas(32) uint32_t own[kKeptRunMax];
  const uint32_t* bottom = own;
  if (Slot(rb, s.x, from) != Slot(ra, s.x, from))
    bottom = Across(table, s, rb, from, to, vectors);
  else
    LerpTexelsAcross(s, rb, from, to, own, vectors);
  LerpTexelsDown(top, bottom, wy, to - from, out + from, vectors);
  return true;
}

void ForgetKeptTexelRows() {
  if (t_table) ++t_table->epoch;
}

}  // namespace Engine::detail
