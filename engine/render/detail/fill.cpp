#include "engine/render/detail/fill.h"

#include "engine/core/simd.h"
#if MFN_X86
#include <immintrin.h>
#endif
#if MFN_WASM_SIMD
#include <wasm_simd128.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/render/texture.h"

namespace Engine::detail {

namespace {

#if MFN_X86
// Above this size the image cannot stay in cache anyway: streaming stores
// write whole lines without first reading them in, half the memory traffic.
constexpr size_t kStreamBytes = size_t(1) << 20;

__attribute__((target("avx"))) void FillAvx(uint32_t* p, size_t n, uint32_t v) {
  const __m256i value = _mm256_set1_epi32(int(v));
  // Scalar stores up to a 32-byte boundary, then whole vectors.
  while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 31) != 0) *p++ = v, --n;
  size_t vectors = n / 8;
  if (vectors * 32 >= kStreamBytes) {
    for (size_t i = 0; i < vectors; ++i) _mm256_stream_si256(reinterpret_cast<__m256i*>(p) + i, value);
    _mm_sfence();  // streaming stores are weakly ordered
  } else {
    for (size_t i = 0; i < vectors; ++i) _mm256_store_si256(reinterpret_cast<__m256i*>(p) + i, value);
  }
  p += vectors * 8;
  for (size_t i = 0; i < n % 8; ++i) p[i] = v;
}
#endif

#if MFN_WASM_SIMD
// Four pixels per store; WebAssembly has no streaming stores to choose.
void FillSimd128(uint32_t* p, size_t n, uint32_t v) {
  const v128_t value = wasm_i32x4_splat(int(v));
  size_t i = 0;
  for (; i + 4 <= n; i += 4) wasm_v128_store(p + i, value);
  for (; i < n; ++i) p[i] = v;
}
#endif

}  // namespace

void FillPixels(Color32* pixels, size_t count, Color32 colour) {
  uint32_t v;
  std::memcpy(&v, &colour, 4);
  auto* p = reinterpret_cast<uint32_t*>(pixels);
#if MFN_X86
  if (Simd::Available().avx) {
    FillAvx(p, count, v);
    return;
  }
#elif MFN_WASM_SIMD
  if (Simd::Available().simd128) {
    FillSimd128(p, count, v);
    return;
  }
#endif
  // Two pixels per 64-bit store.
  uint64_t pair = uint64_t(v) << 32 | v;
  size_t i = 0;
  for (; i + 2 <= count; i += 2) std::memcpy(p + i, &pair, 8);
  if (i < count) p[i] = v;
}

void FillRect(Texture& texture, const RectInt& region, Color32 colour) {
  const int x0 = std::max(region.x, 0), y0 = std::max(region.y, 0);
  const int x1 = std::min(region.xMax(), texture.Width()), y1 = std::min(region.yMax(), texture.Height());
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) FillPixels(texture.Row(y) + x0, size_t(x1 - x0), colour);
  texture.MarkChanged(RectInt(x0, y0, x1 - x0, y1 - y0));
}

}  // namespace Engine::detail
