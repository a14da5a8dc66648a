// The shaders' fast rows against their general twins: fetches (in place,
// in-range bilinear, AVX2 and portable) against the per-pixel wrapping
// sampler, and the tint and "over" rows against the per-pixel blend. All
// kinds give identical bytes, so every comparison is exact.
#include "engine/render/detail/span_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/render/detail/blend.h"
#include "engine/render/detail/kept_texel_rows.h"
#include "engine/render/detail/sampling.h"
#include "engine/render/texel_span.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace Engine;
using namespace Engine::detail;

// Runs `body` with the AVX2 rows on (where the CPU has them) and off.
template <class Fn>
void BothPaths(Fn body) {
  const bool had = SpanRowsUseVectors();
  for (bool avx2 : {true, false}) {
    SetSpanRowsVectorsForTesting(avx2);
    SCOPED_TRACE(avx2 ? "AVX2 rows" : "portable rows");
    body();
  }
  SetSpanRowsVectorsForTesting(had);
}

std::vector<Color32> Noise(size_t n, uint32_t seed, bool opaque = false) {
  std::mt19937 rng(seed);
  std::vector<Color32> v(n);
  for (auto& c : v) {
    uint32_t r = rng();
    c = Color32(uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24));
    // A share of fully transparent and fully opaque texels, as sprites have.
    if (r % 7 == 0) c.a = 0;
    if (r % 5 == 0 || opaque) c.a = 255;
  }
  return v;
}

struct FetchCase {
  const char* name;
  int texW, texH;
  TextureWrapMode wrap;
  FilterMode filter;
  Vector2 uv, duv;  // at pixel 0, per pixel; in texels / texture size
  int pixels;
};

TEST(SpanRows, FetchesMatchThePerPixelWrappingSampler) {
  const FetchCase cases[] = {
      // 1:1 at texel centres: read in place.
      {"unscaled copy", 64, 8, TextureWrapMode::Clamp, FilterMode::Bilinear, {0.5f, 3.5f}, {1, 0}, 64},
      {"unscaled copy, nearest", 40, 8, TextureWrapMode::Repeat, FilterMode::Point, {3.2f, 2.5f}, {1, 0}, 30},
      {"magnified nearest, off both sides",
       12,
       4,
       TextureWrapMode::Clamp,
       FilterMode::Point,
       {-2.3f, 1.5f},
       {0.45f, 0},
       40},
      {"minified nearest, repeat", 50, 3, TextureWrapMode::Repeat, FilterMode::Point, {44.1f, 7.6f}, {1.9f, 0}, 40},
      {"flipped nearest, mirror", 10, 3, TextureWrapMode::Mirror, FilterMode::Point, {8.7f, -0.4f}, {-0.6f, 0}, 40},
      {"half a texel off", 64, 8, TextureWrapMode::Clamp, FilterMode::Bilinear, {0.0f, 3.25f}, {1, 0}, 64},
      // One texel a pixel between centres (a label at a fraction of a pixel), off the right edge.
      {"unscaled, shifted", 70, 6, TextureWrapMode::Clamp, FilterMode::Bilinear, {2.8f, 2.3f}, {1, 0}, 71},
      {"magnified 2.5x", 33, 5, TextureWrapMode::Clamp, FilterMode::Bilinear, {0.2f, 1.7f}, {0.4f, 0}, 80},
      {"minified 0.37x", 300, 5, TextureWrapMode::Repeat, FilterMode::Bilinear, {1.1f, 0.6f}, {2.7f, 0}, 100},
      {"mirrored run (flip)", 50, 4, TextureWrapMode::Clamp, FilterMode::Bilinear, {49.5f, 2.0f}, {-1, 0}, 50},
      {"starts left of the texture", 20, 3, TextureWrapMode::Clamp, FilterMode::Bilinear, {-6.3f, 1.5f}, {0.9f, 0}, 40},
      {"runs off the right, repeat",
       20,
       3,
       TextureWrapMode::Repeat,
       FilterMode::Bilinear,
       {12.3f, 1.5f},
       {0.9f, 0},
       40},
      {"mirror wrap", 9, 3, TextureWrapMode::Mirror, FilterMode::Bilinear, {-20.0f, -1.2f}, {0.77f, 0}, 70},
      {"mirror once", 9, 3, TextureWrapMode::MirrorOnce, FilterMode::Bilinear, {-5.0f, 4.2f}, {0.5f, 0}, 40},
      {"rotated (v steps too)", 31, 31, TextureWrapMode::Clamp, FilterMode::Bilinear, {2.0f, 3.0f}, {0.7f, 0.3f}, 40},
      {"one texel wide", 1, 4, TextureWrapMode::Repeat, FilterMode::Bilinear, {0.3f, 1.0f}, {0.1f, 0}, 20},
      {"last row, bottom tap wraps", 16, 4, TextureWrapMode::Repeat, FilterMode::Bilinear, {0.5f, 3.9f}, {0.5f, 0}, 30},
      {"odd lengths", 37, 6, TextureWrapMode::Clamp, FilterMode::Bilinear, {1.3f, 2.2f}, {0.61f, 0}, 13},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D texture(c.texW, c.texH);
    auto noise = Noise(size_t(c.texW) * size_t(c.texH), uint32_t(c.texW * 131 + c.texH));
    std::copy(noise.begin(), noise.end(), texture.PixelData());
    texture.SetWrapMode(c.wrap);
    texture.SetFilterMode(c.filter);
    BoundTexture bound = BindTexture(texture);
    const TexelSpan span =
        MakeTexelSpan(bound, {c.uv.x / float(c.texW), c.uv.y / float(c.texH)}, {c.duv.x / float(c.texW), c.duv.y / float(c.texH)});
    BothPaths([&] {
      // Whole runs and runs that start part-way (a clipped span).
      for (int from : {0, 3}) {
        const int n = c.pixels - from;
        std::vector<uint32_t> fast(static_cast<size_t>(n)), general(static_cast<size_t>(n));
        FetchTexels(span, from, n, fast.data());
        FetchTexelsGeneral(span, from, n, general.data());
        EXPECT_EQ(fast, general) << "from " << from;
        if (const uint32_t* inPlace = TexelsInPlace(span, from, n)) {
          EXPECT_EQ(std::vector<uint32_t>(inPlace, inPlace + n), general) << "in place, from " << from;
        }
      }
    });
  }
  // The texel-centre cases are the ones read in place.
  Texture2D t(64, 8);
  BoundTexture b = BindTexture(t);
  EXPECT_NE(TexelsInPlace(MakeTexelSpan(b, {0.5f / 64, 3.5f / 8}, {1.0f / 64, 0}), 0, 64), nullptr);
  EXPECT_EQ(TexelsInPlace(MakeTexelSpan(b, {0.5f / 64, 3.5f / 8}, {1.0f / 64, 0}), 1, 64), nullptr) << "past the edge";
  EXPECT_EQ(TexelsInPlace(MakeTexelSpan(b, {0.25f / 64, 3.5f / 8}, {1.0f / 64, 0}), 0, 8), nullptr) << "blended";
}

TEST(SpanRows, KeptTexelRowsServeTheNextRowsOfADrawAndNoOther) {
  // A magnified run fetched row after row, as a zoomed picture's spans
  // are: forward (eight pixels tap at most nine texels), backward (a
  // flipped picture) and running up to the last texel. Each row must give
  // the per-pixel sampler's bytes, also once the texture changed and a new
  // draw began.
  struct Run {
    const char* name;
    float x, dx;  // in texels
    int pixels;
  } runs[] = {{"forward", 0.7f, 0.39f, 64}, {"backward", 40.2f, -0.61f, 61}, {"to the last texel", 30.1f, 0.52f, 64}};
  Texture2D texture(64, 16);
  for (bool changed : {false, true}) {
    auto noise = Noise(64 * 16, changed ? 11u : 3u);
    std::copy(noise.begin(), noise.end(), texture.PixelData());
    texture.MarkChanged();
    const BoundTexture bound = BindTexture(texture);
    ForgetKeptTexelRows();
    BothPaths([&] {
      for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        for (float y = 2.0f; y < 12.0f; y += 0.37f) {
          TexelSpan span = MakeTexelSpan(bound, {r.x / 64, y / 16}, {r.dx / 64, 0});
          span.keepRows = true;
          std::vector<uint32_t> kept(size_t(r.pixels)), general(size_t(r.pixels));
          FetchTexels(span, 0, r.pixels, kept.data());
          FetchTexelsGeneral(span, 0, r.pixels, general.data());
          ASSERT_EQ(kept, general) << "row at " << y << (changed ? ", after the change" : "");
        }
      }
    });
  }
}

TEST(SpanRows, TintAndOverRowsMatchThePerPixelBlend) {
  for (int n : {1, 7, 8, 29, 64}) {
    SCOPED_TRACE(n);
    auto src = Noise(size_t(n), 7u + uint32_t(n));
    for (int i = 0; i < n && i < 16; ++i) src[size_t(i)].a = 255;  // a run of opaque texels, written as they are
    for (bool opaqueTarget : {true, false}) {
      auto dst = Noise(size_t(n), 99u + uint32_t(n), opaqueTarget);
      std::vector<Color32> expected = dst;
      for (int i = 0; i < n; ++i) BlendOver(expected[size_t(i)], src[size_t(i)].r, src[size_t(i)].g, src[size_t(i)].b, src[size_t(i)].a);
      BothPaths([&] {
        std::vector<Color32> out = dst;
        BlendOverRow(reinterpret_cast<uint32_t*>(out.data()), reinterpret_cast<const uint32_t*>(src.data()), n);
        EXPECT_EQ(out, expected) << (opaqueTarget ? "opaque target" : "see-through target");
      });
      // One colour over the row: a solid rectangle.
      std::vector<Color32> solidExpected = dst;
      const Color32 one(200, 40, 90, 77);
      const uint32_t packed = 200u | 40u << 8 | 90u << 16 | 77u << 24;
      for (auto& d : solidExpected) BlendOver(d, one.r, one.g, one.b, one.a);
      BothPaths([&] {
        std::vector<Color32> solid = dst;
        BlendOverConstantRow(reinterpret_cast<uint32_t*>(solid.data()), n, packed);
        EXPECT_EQ(solid, solidExpected);
      });
    }
    const Color32 tint(255, 128, 3, 200);
    const uint32_t packedTint = 255u | 128u << 8 | 3u << 16 | 200u << 24;
    std::vector<Color32> expected = src;
    for (auto& c : expected) c = Color32(Mul8(c.r, tint.r), Mul8(c.g, tint.g), Mul8(c.b, tint.b), Mul8(c.a, tint.a));
    BothPaths([&] {
      std::vector<Color32> out = src;
      TintRow(reinterpret_cast<uint32_t*>(out.data()), n, packedTint);
      EXPECT_EQ(out, expected);
    });
  }
}

// A single-colour texture is drawn as a solid fill; a large texture of the
// same colour goes through the sampling rows. Both give the same pixels for
// every shader, whole pixels and partly covered edges alike.
TEST(SpanRows, SolidTextureFillsMatchSampledDraws) {
  for (const char* shaderName : {"Sprites/Default", "Unlit/Texture", "Unlit/Transparent"}) {
    SCOPED_TRACE(shaderName);
    for (uint8_t alpha : {uint8_t(255), uint8_t(120), uint8_t(0)}) {
      Texture2D small(4, 4), large(32, 32);
      for (Texture2D* t : {&small, &large}) {
        std::fill(t->PixelData(), t->PixelData() + t->Width() * t->Height(), Color32(30, 160, 220, alpha));
        t->MarkChanged();
      }
      std::vector<Color32> result[2];
      int k = 0;
      for (Texture2D* t : {&small, &large}) {
        RenderTexture rt(40, 30);
        rt.Create();
        auto bg = Noise(40 * 30, 5, true);
        std::copy(bg.begin(), bg.end(), rt.PixelData());
        Material material(Shader::Find(shaderName));
        material.SetMainTexture(t);
        auto quad = RenderTest::StampQuad(25.3f, 17.6f);
        const Color tint(0.9f, 0.5f, 1.0f, 0.8f);
        const Color colors[6] = {tint, tint, tint, tint, tint, tint};
        quad->SetColors(colors);
        RenderTest::DrawPixels(rt, *quad, material, Matrix4x4::Translate({19.7f, 14.2f, 0}));
        result[k++].assign(rt.PixelData(), rt.PixelData() + 40 * 30);
      }
      EXPECT_EQ(result[0], result[1]) << "alpha " << int(alpha);
    }
  }
}

}  // namespace
