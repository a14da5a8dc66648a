// The vector rows of a SIMD128 build against their portable twins, in the
// browser that runs the game: every row on a table of cases (lengths round
// the vector width, starts off the 16-byte grid, alpha 0 and 255 and random
// data from a fixed seed), each run once with the vector rows and once with
// the portable ones on copies of the same pixels. Whole buffers are
// compared, a guard band past the span included, so a lane written beyond
// the row shows too. One line per difference, then the summary line the
// browser test reads: "[SimdRows] N cases, M differ (vector rows: ...)".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/simd.h"
#include "engine/render/detail/fill.h"
#include "engine/render/detail/kept_texel_rows.h"
#include "engine/render/detail/span_rows.h"
#include "engine/render/texel_span.h"
#include "painting/brush/material/detail/region_fill_row.h"
#include "painting/brush/material/detail/stamp_row.h"

namespace {

using namespace Engine;
namespace Tools = FernHall::Games::Painting::Tools;
using Pixels = std::vector<uint32_t>;

constexpr int kGuard = 8;  // pixels past the span that no row may touch
int s_cases = 0, s_differ = 0;

void UseVectorRows(bool on) {
  Simd::SetVectorRowsForTesting(on);
  SetSpanRowsVectorsForTesting(on);
}

// Pixels from a fixed seed; `alpha` < 0 gives random alpha with a share of
// 0 and 255, as sprites and canvases have, else that alpha everywhere.
Pixels Noise(size_t n, uint32_t seed, int alpha = -1) {
  std::mt19937 rng(seed);
  Pixels v(n);
  for (auto& p : v) {
    uint32_t r = rng();
    uint32_t a = r >> 24;
    if (alpha >= 0)
      a = uint32_t(alpha);
    else if (r % 7 == 0)
      a = 0;
    else if (r % 5 == 0)
      a = 255;
    p = (r & 0x00FFFFFFu) | a << 24;
  }
  return v;
}

// Runs `row` on a copy of `pixels` with the vector rows and on another with
// the portable ones, and reports the first pixel where they differ.
void Compare(const std::string& name, const Pixels& pixels, const std::function<void(Pixels&)>& row) {
  Pixels vector = pixels, portable = pixels;
  UseVectorRows(true);
  row(vector);
  UseVectorRows(false);
  row(portable);
  UseVectorRows(true);
  ++s_cases;
  auto at = std::mismatch(vector.begin(), vector.end(), portable.begin());
  if (at.first == vector.end()) return;
  ++s_differ;
  std::printf("[SimdRows] differs: %s at pixel %d: vector %08x, portable %08x\n", name.c_str(),
              int(at.first - vector.begin()), *at.first, *at.second);
}

const int kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 67};
const int kStarts[] = {0, 1, 2, 3};  // pixels past a 16-byte boundary

std::string Name(const char* row, const std::string& what, int start, int n) {
  return std::string(row) + " " + what + " start " + std::to_string(start) + " length " + std::to_string(n);
}

void TintAndOverRows() {
  const struct {
    const char* name;
    int srcAlpha, dstAlpha;
  } kinds[] = {{"random over random", -1, -1}, {"random over opaque", -1, 255}, {"clear over opaque", 0, 255},
               {"opaque over clear", 255, 0},  {"random over clear", -1, 0},    {"opaque over random", 255, -1}};
  const uint32_t tints[] = {0x00000000u, 0xFFFFFFFFu, 0xC8FF8003u, 0x7F010203u, 0xFF00FF00u};
  uint32_t seed = 1;
  for (const auto& kind : kinds)
    for (int start : kStarts)
      for (int n : kLengths) {
        const size_t size = size_t(start + n + kGuard);
        const Pixels src = Noise(size, ++seed, kind.srcAlpha), dst = Noise(size, ++seed, kind.dstAlpha);
        Compare(Name("BlendOverRow", kind.name, start, n), dst,
                [&](Pixels& d) { detail::BlendOverRow(d.data() + start, src.data() + start, n); });
        for (uint32_t colour : {src[size_t(start)], src[size_t(start)] | 0xFF000000u, 0x01808080u})
          Compare(Name("BlendOverConstantRow", kind.name, start, n), dst,
                  [&](Pixels& d) { detail::BlendOverConstantRow(d.data() + start, n, colour); });
        for (uint32_t tint : tints)
          Compare(Name("TintRow", kind.name, start, n), src,
                  [&](Pixels& d) { detail::TintRow(d.data() + start, n, tint); });
      }
}

void Fills() {
  uint32_t seed = 100;
  for (int start : kStarts)
    for (int n : {0, 1, 3, 4, 5, 8, 17, 64, 1000}) {
      const size_t size = size_t(start + n + kGuard);
      Compare(Name("FillPixels", "", start, n), Noise(size, ++seed), [&](Pixels& d) {
        detail::FillPixels(reinterpret_cast<Color32*>(d.data() + start), size_t(n), Color32(9, 200, 31, 255));
      });
      // A region map of two colours in runs of 1 to 5 texels.
      Pixels region(size);
      std::mt19937 rng(++seed);
      for (size_t i = 0; i < size;) {
        const uint32_t colour = rng() % 2 ? 0xFF0000FFu : 0xFF00FF00u;
        for (int run = int(rng() % 5) + 1; run > 0 && i < size; --run) region[i++] = colour;
      }
      Compare(Name("FillWhereEqual", "", start, n), Noise(size, ++seed), [&](Pixels& d) {
        Tools::detail::FillWhereEqual(d.data() + start, region.data() + start, n, 0xFF0000FFu, 0xFF3399FEu);
      });
    }
}

// Bilinear fetches: a texture walked at several scales and starts, both
// directions, part of the span off the texture (the rows' run is the part
// inside), from pixels part-way along (a clipped span), and with texture
// rows kept across pixel rows (magnified runs are lerped across once, then down).
void Fetches() {
  const struct {
    const char* name;
    int w, h;
    TextureWrapMode wrap;
    float u, v, du;  // in texels: pixel 0's coordinate and the step
    int n;
  } cases[] = {
      {"half a texel off", 64, 8, TextureWrapMode::Clamp, 0.0f, 3.25f, 1, 64},
      {"magnified 2.5x", 33, 5, TextureWrapMode::Clamp, 0.2f, 1.7f, 0.4f, 80},
      {"minified 0.37x", 300, 5, TextureWrapMode::Repeat, 1.1f, 0.6f, 2.7f, 100},
      {"mirrored run", 50, 4, TextureWrapMode::Clamp, 49.5f, 2.0f, -1, 50},
      {"starts left of the texture", 20, 3, TextureWrapMode::Clamp, -6.3f, 1.5f, 0.9f, 40},
      {"runs off the right, repeat", 20, 3, TextureWrapMode::Repeat, 12.3f, 1.5f, 0.9f, 40},
      {"two texels wide", 2, 3, TextureWrapMode::Clamp, -0.7f, 0.5f, 0.11f, 30},
      {"odd length", 37, 6, TextureWrapMode::Clamp, 1.3f, 2.2f, 0.61f, 13},
      {"magnified to the right edge", 12, 4, TextureWrapMode::Clamp, 0.6f, 1.3f, 0.3f, 36},
      {"magnified on a texel row", 40, 4, TextureWrapMode::Clamp, 2.1f, 1.0f, 0.45f, 64},
  };
  uint32_t seed = 200;
  for (const auto& c : cases) {
    const Pixels texels = Noise(size_t(c.w) * size_t(c.h), ++seed);
    BoundTexture t;
    t.pixels = reinterpret_cast<const Color32*>(texels.data());
    t.width = c.w, t.height = c.h, t.wrap = c.wrap, t.filter = FilterMode::Bilinear;
    TexelSpan span = MakeTexelSpan(t, {c.u / float(c.w), c.v / float(c.h)}, {c.du / float(c.w), 0});
    for (bool keepRows : {false, true})
      for (int from : {0, 1, 3})
        for (int start : kStarts) {
          span.keepRows = keepRows;
          const int n = c.n - from;
          const std::string what = std::string(c.name) + (keepRows ? ", rows kept" : "");
          Compare(Name("FetchTexels", what, start, n), Pixels(size_t(start + n + kGuard), 0x5A5A5A5Au),
                  [&](Pixels& out) {
                    detail::ForgetKeptTexelRows();  // each run lerps its own rows
                    FetchTexels(span, from, n, out.data() + start);
                  });
        }
  }
}

// Stamp rows: a soft noisy brush from square down to two columns (where
// every pair of taps meets an edge) and one column tall, walked rotated and
// scaled from left of it out through its bottom edge, confined by a ragged
// mask or a region map, over opaque canvases with holes, clear ones and
// ones of random alpha, tinted opaque, partly and fully clear.
enum class Confine { None, Mask, Region };

struct StampCase {
  int w, h;
  Confine confine;
  int canvasAlpha;
  uint32_t tintAlpha;
};

void StampRowCase(const StampCase& c, int n, uint32_t seed) {
  static const Pixels tex = Noise(16 * 16, 300), mask = Noise(80, 301);
  static const Pixels region = [] {
    Pixels r(80);
    for (size_t i = 0; i < r.size(); ++i) r[i] = (i / 3) % 2 ? 0xFF00FF00u : 0xFF0000FFu;
    return r;
  }();
  const int start = n % 4;
  Pixels canvas = Noise(size_t(start + n + kGuard), seed, c.canvasAlpha);
  if (c.canvasAlpha == 255 && n > 5) {
    canvas[size_t(start + 2)] &= 0x00FFFFFFu;                                             // a clear hole
    canvas[size_t(start + 5)] = (canvas[size_t(start + 5)] & 0x00FFFFFFu) | 0x80000000u;  // a half one
  }
  Tools::detail::StampRowArgs args;
  args.n = n;
  args.mask = c.confine == Confine::Mask ? mask.data() : nullptr;
  args.tex = tex.data(), args.texWidth = c.w, args.texHeight = c.h;
  args.u = -40000, args.v = 300000 * c.h / 16, args.du = 47000 * c.w / 16, args.dv = -21000 * c.h / 16;
  args.r = 200, args.g = 120, args.b = 60, args.a = c.tintAlpha;
  if (c.confine == Confine::Region) args.region = region.data(), args.origin = 0xFF0000FFu;
  const char* confine = c.confine == Confine::None ? "free" : c.confine == Confine::Mask ? "mask" : "region";
  const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " brush, " + confine + ", canvas alpha " +
                           std::to_string(c.canvasAlpha) + ", tint alpha " + std::to_string(c.tintAlpha);
  Compare(Name("StampRow", what, start, n), canvas, [&](Pixels& d) {
    Tools::detail::StampRowArgs a = args;
    a.dst = d.data() + start;
    Tools::detail::StampRow(a);
  });
}

void StampRows() {
  const struct { int w, h; } sizes[] = {{16, 16}, {2, 7}, {3, 2}, {5, 1}};
  uint32_t seed = 400;
  for (auto size : sizes)
    for (Confine confine : {Confine::None, Confine::Mask, Confine::Region})
      for (int canvasAlpha : {255, 0, -1})
        for (uint32_t tintAlpha : {230u, 255u, 0u})
          for (int n = 1; n <= 40; ++n) StampRowCase({size.w, size.h, confine, canvasAlpha, tintAlpha}, n, ++seed);
}

}  // namespace

int main() {
  const bool vectors = Simd::Available().simd128 && SpanRowsUseVectors();
  TintAndOverRows();
  Fills();
  Fetches();
  StampRows();
  std::printf("[SimdRows] %d cases, %d differ (vector rows: %s)\n", s_cases, s_differ, vectors ? "SIMD128" : "none");
  return s_differ == 0 && vectors ? 0 : 1;
}
