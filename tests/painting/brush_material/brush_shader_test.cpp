#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/random.h"
#include "engine/core/simd.h"
#include "engine/render/texel_span.h"
#include "painting/brush/material/brush_shaders.h"
#include "painting/brush/material/detail/stamp_row.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace Engine;
namespace Tools = FernHall::Games::Painting::Tools;

// A brush shader by name, as the material resolver finds it.
Shader* Brush(const char* name) {
  Tools::EnsureBrushShaders();
  return Shader::Find(name);
}
using RenderTest::DrawPixels;
using RenderTest::StampQuad;

constexpr int kW = 40, kH = 30;

// A canvas with a noisy background, so any change outside the allowed area shows.
std::unique_ptr<RenderTexture> NoisyCanvas() {
  auto rt = std::make_unique<RenderTexture>(kW, kH);
  rt->Create();
  Random::InitState(3);
  for (int i = 0; i < kW * kH; ++i)
    rt->PixelData()[i] = Color32(uint8_t(Random::Range(0, 256)), uint8_t(Random::Range(0, 256)),
                                 uint8_t(Random::Range(0, 256)), uint8_t(Random::Range(0, 256)));
  return rt;
}

// A stamp quad at canvas pixel position `centre`, with UV set 1 set to each
// corner's canvas coordinate, as the brush engine prepares it.
std::unique_ptr<Mesh> Stamp(Vector2 centre, float w, float h, float degrees, Color colour) {
  auto quad = StampQuad(w, h);
  float s = std::sin(degrees * 0.017453292f), c = std::cos(degrees * 0.017453292f);
  std::vector<Vector2> uv2;
  for (const Vector3& v : quad->Vertices()) {
    Vector2 corner = centre + Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
    uv2.push_back({corner.x / kW, corner.y / kH});
  }
  quad->SetUVs(1, uv2);
  std::vector<Color> colours(6, colour);
  quad->SetColors(colours);
  return quad;
}

void Draw(RenderTexture& canvas, const Mesh& quad, const Material& m, Vector2 centre, float degrees) {
  DrawPixels(canvas, quad, m, Matrix4x4::TRS({centre.x, centre.y, 0}, Quaternion::Euler({0, 0, degrees}), {1, 1, 1}));
}

TEST(BrushShaders, MaskConfinesTheStampAndLeavesEveryOtherPixelAlone) {
  // The mask is opaque in a disc; the stamp covers the disc and beyond.
  Texture2D mask(kW, kH);
  mask.SetFilterMode(FilterMode::Point);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float dx = x + 0.5f - 20, dy = y + 0.5f - 15;
      mask.SetPixel(x, y, dx * dx + dy * dy < 100 ? Color::white() : Color::clear());
    }
  auto canvas = NoisyCanvas();
  std::vector<Color32> before(canvas->PixelData(), canvas->PixelData() + kW * kH);
  Material m(Brush("Brush/Stamp"));
  m.SetTexture("_RegionTex", &mask);
  auto quad = Stamp({21, 14}, 30, 26, 35, Color(0, 0, 1, 1));
  Draw(*canvas, *quad, m, {21, 14}, 35);
  RenderTest::SavePng(*canvas, "mask_confined");
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Color32 p = canvas->Row(y)[x];
      if (mask.GetPixel32(x, y).a == 0) {
        ASSERT_EQ(p, before[size_t(y * kW + x)]) << "outside the mask " << x << "," << y;
      } else {
        ASSERT_EQ(p, Color32(0, 0, 255, 255)) << "inside the mask " << x << "," << y;
      }
    }
  // Stamps read the mask as it is now: emptied, it lets nothing through.
  mask.Fill(Color32(255, 255, 255, 0));
  mask.Apply();
  auto again = NoisyCanvas();
  Draw(*again, *quad, m, {21, 14}, 35);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), again->PixelData()));
}

TEST(BrushShaders, RegionStampPaintsOnlyTheRegionOfTheLineOrigin) {
  // Three regions: left third red, middle green, right blue (the region map's
  // colours); the line started in the middle one.
  Texture2D regions(kW, kH);
  regions.SetFilterMode(FilterMode::Point);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      regions.SetPixel(x, y, x < 13 ? Color::red() : (x < 27 ? Color::green() : Color::blue()));
  auto canvas = NoisyCanvas();
  std::vector<Color32> before(canvas->PixelData(), canvas->PixelData() + kW * kH);
  Material m(Brush("Brush/StampRegion"));
  m.SetTexture("_RegionTex", &regions);
  m.SetFloat("_OriginX", 20.5f / kW);
  m.SetFloat("_OriginY", 3.5f / kH);
  // A canvas-sized stamp, as the bucket fill draws it.
  auto quad = Stamp({20, 15}, kW, kH, 0, Color(1, 1, 0, 1));
  Draw(*canvas, *quad, m, {20, 15}, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Color32 p = canvas->Row(y)[x];
      if (x >= 13 && x < 27) {
        ASSERT_EQ(p, Color32(255, 255, 0, 255)) << x << "," << y;
      } else {
        ASSERT_EQ(p, before[size_t(y * kW + x)]) << "outside the region " << x << "," << y;
      }
    }

  // A textured, rotated brush stamp across the region's border: it paints
  // inside the region and leaves the neighbour untouched.
  Texture2D brush(8, 8);
  brush.SetWrapMode(TextureWrapMode::Clamp);
  brush.Fill(Color32(255, 255, 255, 200));
  m.SetMainTexture(&brush);
  std::vector<Color32> afterFill(canvas->PixelData(), canvas->PixelData() + kW * kH);
  auto stamp = Stamp({26, 15}, 14, 14, 30, Color(0, 0, 1, 1));
  Draw(*canvas, *stamp, m, {26, 15}, 30);
  int painted = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Color32 p = canvas->Row(y)[x];
      if (x < 13 || x >= 27) {
        ASSERT_EQ(p, afterFill[size_t(y * kW + x)]) << "outside the region " << x << "," << y;
      } else {
        painted += p != afterFill[size_t(y * kW + x)];
      }
    }
  EXPECT_GT(painted, 40);
}

TEST(BrushShaders, RegionToleranceKeepsTexelsWithinItOnTheFastAndTheTexturedPath) {
  // Each column of the region map differs from the origin's colour by a
  // step in one channel (alpha too, and either way); a canvas-sized stamp,
  // as the bucket draws it, paints every column whose channels are all
  // within the tolerance. The 1x1 white brush takes the bucket's vectorised
  // fill where the tolerance allows it, the 8x8 brush the textured rows, and
  // the patterned shader (a white tile) the per-pixel loop.
  const Color32 origin(100, 120, 140, 200);
  const struct {
    int delta, channel;
  } columns[] = {{0, 0},  {1, 0},  {-1, 1}, {4, 2},   {5, 3},  {-5, 0}, {6, 1},
                 {-6, 2}, {12, 3}, {13, 0}, {-13, 1}, {14, 2}, {60, 3}, {-90, 0}};
  constexpr int kColumns = int(std::size(columns));
  std::vector<Color32> map(size_t(kW) * kH);
  for (int x = 0; x < kW; ++x) {
    Color32 c = origin;
    uint8_t* channel[] = {&c.r, &c.g, &c.b, &c.a};
    const auto& column = columns[x % kColumns];
    *channel[column.channel] = uint8_t(*channel[column.channel] + column.delta);
    for (int y = 0; y < kH; ++y) map[size_t(y * kW + x)] = c;
  }
  Texture2D regions(kW, kH);
  regions.SetFilterMode(FilterMode::Point);
  regions.SetPixels32(map);
  regions.Apply();
  Texture2D dot(1, 1), brush(8, 8);
  dot.Fill(Color32(255, 255, 255, 255));
  dot.Apply();
  brush.SetWrapMode(TextureWrapMode::Clamp);
  brush.Fill(Color32(255, 255, 255, 255));
  brush.Apply();
  const Color32 paint(255, 200, 0, 255);
  const struct {
    const char* shader;
    Texture2D *main, *tile;
  } paths[] = {{"Brush/StampRegion", &dot, nullptr},
               {"Brush/StampRegion", &brush, nullptr},
               {"Brush/StampRegionPattern", &dot, &dot}};
  for (const auto& path : paths)
    for (int tolerance : {0, 5, 13, 255}) {
      SCOPED_TRACE(std::string(path.shader) + ", " + std::to_string(path.main->Width()) + "x" +
                   std::to_string(path.main->Height()) + " brush, tolerance " + std::to_string(tolerance));
      Material m(Brush(path.shader));
      m.SetMainTexture(path.main);
      if (path.tile) m.SetTexture("_TileTex", path.tile);
      m.SetTexture("_RegionTex", &regions);
      m.SetFloat("_OriginX", 0.5f / kW);  // column 0: the origin's own colour
      m.SetFloat("_OriginY", 0.5f);
      m.SetFloat("_RegionTolerance", float(tolerance) / 255.0f);
      auto canvas = NoisyCanvas();
      std::vector<Color32> before(canvas->PixelData(), canvas->PixelData() + kW * kH);
      auto quad = Stamp({20, 15}, kW, kH, 0, Color(paint));
      Draw(*canvas, *quad, m, {20, 15}, 0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool kept = std::abs(columns[x % kColumns].delta) <= tolerance;
          ASSERT_EQ(canvas->Row(y)[x], kept ? paint : before[size_t(y * kW + x)])
              << "column " << x << ", off by " << columns[x % kColumns].delta;
        }
    }
}

TEST(BrushShaders, PatternTilesOverTheCanvasAndClippingMaskFollowsItsOffset) {
  // _TileTex: a 2x1 black/white texture tiled once per 2 canvas pixels.
  Texture2D tile(2, 1);
  tile.SetFilterMode(FilterMode::Point);
  tile.SetPixel(0, 0, Color::black());
  tile.SetPixel(1, 0, Color::white());
  // _ClippingMask: left half opaque, right half clear; offset by half a
  // width, the clear half comes first.
  Texture2D clip(2, 1);
  clip.SetFilterMode(FilterMode::Point);
  clip.SetPixel(0, 0, Color::white());
  clip.SetPixel(1, 0, Color::clear());
  Material m(Brush("Brush/StampPattern"));
  m.SetTexture("_TileTex", &tile);
  m.SetTextureScale("_TileTex", {kW / 2.0f, kH / 1.0f});
  m.SetTexture("_ClippingMask", &clip);
  m.SetTextureOffset("_ClippingMask", {0.5f, 0});
  RenderTexture canvas(kW, kH);
  canvas.Create();
  auto quad = Stamp({20, 15}, kW, kH, 0, Color::white());
  Draw(canvas, *quad, m, {20, 15}, 0);
  for (int x = 0; x < kW; ++x) {
    Color32 p = canvas.Row(10)[x];
    bool clipped = x < kW / 2;  // offset 0.5 puts the clear half on the left
    if (clipped) {
      EXPECT_EQ(p.a, 0) << x;
    } else {
      EXPECT_EQ(p, x % 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255)) << x;
    }
  }
}

TEST(BrushShaders, SoftBrushOnTransparentCanvasHasNoDarkFringe) {
  // A white-texel brush whose alpha falls off toward its edge, tinted orange,
  // stamped with bilinear filtering onto a transparent canvas: every touched
  // pixel carries exactly the tint's colour, only its alpha varies.
  Texture2D brush(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      float dx = x - 3.5f, dy = y - 3.5f;
      float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 4.0f);
      brush.SetPixel(x, y, Color(1, 1, 1, a));
    }
  brush.SetWrapMode(TextureWrapMode::Clamp);
  Material material(Brush("Brush/Stamp"));
  material.SetMainTexture(&brush);
  RenderTexture canvas(32, 32);
  canvas.Create();
  auto quad = StampQuad(20, 20);
  const Color orange(1, 0.5f, 0, 1);
  const Color colors[6] = {orange, orange, orange, orange, orange, orange};
  quad->SetColors(colors);
  for (int i = 0; i < 3; ++i)
    DrawPixels(canvas, *quad, material,
               Matrix4x4::TRS({16.3f, 15.8f, 0}, Quaternion::Euler({0, 0, 30.0f * i}), {1, 1, 1}));
  RenderTest::SavePng(canvas, "soft_brush_on_clear");
  int touched = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      Color32 p = canvas.Row(y)[x];
      if (p.a == 0) continue;
      ++touched;
      EXPECT_EQ(p.r, 255) << x << "," << y;
      EXPECT_NEAR(p.g, 128, 1) << x << "," << y;
      EXPECT_EQ(p.b, 0) << x << "," << y;
    }
  EXPECT_GT(touched, 100);
}

TEST(BrushShaders, MapsReadAtAnotherScaleGiveThePerPixelLoopsBytes) {
  // A fill's preview reads the canvas-sized region map (or mask) at the
  // screen's scale. Bound to a white clipping mask, which changes no pixel,
  // the same draw takes the per-pixel loop: both must give the same bytes,
  // rotated or not, for maps smaller and larger than the target, and for a
  // canvas-sized map whose rows are a hair off the canvas's.
  Texture2D brush(8, 8);
  brush.SetWrapMode(TextureWrapMode::Clamp);
  Random::InitState(8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) brush.SetPixel(x, y, Color(1, 1, 1, float(Random::Range(0, 256)) / 255.0f));
  Texture2D white(1, 1);
  white.Fill(Color32(255, 255, 255, 255));
  white.Apply();
  const struct {
    const char* shader;
    int mapW, mapH;
    float degrees;
    float skew = 0;  // canvas-sized maps: v rises by this much per unit of u, a rounding error's worth
  } cases[] = {
      {"Brush/StampRegion", 17, 13, 0},
      {"Brush/StampRegion", 64, 45, 0},
      {"Brush/StampRegion", 23, 31, 20},
      {"Brush/Stamp", 17, 13, 0},
      {"Brush/Stamp", 64, 45, 0},
      {"Brush/Stamp", kW, kH, 20, 3e-4f},
      {"Brush/StampRegion", kW, kH, 0, 3e-4f},
      {"Brush/Stamp", kW, kH, 0, 0.05f},
  };
  for (const auto& c : cases) {
    Texture2D map(c.mapW, c.mapH);
    map.SetFilterMode(FilterMode::Point);
    for (int y = 0; y < c.mapH; ++y)
      for (int x = 0; x < c.mapW; ++x)
        map.SetPixel(x, y, (x * 3 / c.mapW + y * 2 / c.mapH) % 2 ? Color::red() : Color(0, 1, 0, 0.5f));
    map.Apply();
    Material fast(Brush(c.shader));
    fast.SetTexture("_RegionTex", &map);
    fast.SetMainTexture(&brush);
    fast.SetFloat("_OriginX", 0.1f);
    fast.SetFloat("_OriginY", 0.1f);
    Material perPixel(fast);
    perPixel.SetTexture("_ClippingMask", &white);
    auto quad = Stamp({20, 15}, 34, 26, c.degrees, Color(0.2f, 0.6f, 1, 0.9f));
    if (c.skew != 0) {
      std::vector<Vector2> uv1 = quad->UVs(1);
      for (Vector2& uv : uv1) uv.y += c.skew * uv.x;
      quad->SetUVs(1, uv1);
    }
    auto a = NoisyCanvas(), b = NoisyCanvas();
    std::vector<Color32> before(a->PixelData(), a->PixelData() + kW * kH);
    Draw(*a, *quad, fast, {20, 15}, c.degrees);
    Draw(*b, *quad, perPixel, {20, 15}, c.degrees);
    int changed = 0;
    for (int i = 0; i < kW * kH; ++i) {
      ASSERT_EQ(a->PixelData()[i], b->PixelData()[i])
          << c.shader << " over a " << c.mapW << "x" << c.mapH << " map, pixel " << i % kW << "," << i / kW;
      changed += a->PixelData()[i] != before[size_t(i)];
    }
    EXPECT_GT(changed, 100) << c.shader << " over a " << c.mapW << "x" << c.mapH << " map";
  }
}

TEST(BrushShaders, VectorAndPortableStampRowsGiveTheSameBytes) {
  // Rows of every length 1..40 (up to two and a half groups of the widest
  // loop), a soft noisy brush, a ragged mask, a rotated
  // and scaled mapping, over three kinds of canvas: opaque with a few holes,
  // transparent, and of random alpha; brush textures from square down to two
  // columns, where every pair of taps meets an edge.
  Engine::Random::InitState(21);
  std::vector<uint32_t> tex(16 * 16), mask(64);
  for (auto& t : tex) t = uint32_t(Engine::Random::Range(0, 1 << 30)) * 4u + 3u;
  for (auto& m : mask) m = uint32_t(Engine::Random::Range(0, 256)) << 24;
  // Region map: two colours in runs, the origin's colour being the first.
  std::vector<uint32_t> regionMap(64);
  for (size_t i = 0; i < regionMap.size(); ++i) regionMap[i] = (i / 3) % 2 ? 0xFF00FF00u : 0xFF0000FFu;
  const struct { int w, h; } sizes[] = {{16, 16}, {2, 7}, {3, 2}, {5, 1}};
  for (auto size : sizes)
    for (int confine = 0; confine < 2; ++confine)
      for (int kind = 0; kind < 3; ++kind)
        for (int n = 1; n <= 40; ++n) {
          std::vector<uint32_t> a(64), b;
          for (auto& p : a) {
            uint32_t rgb = uint32_t(Engine::Random::Range(0, 1 << 24));
            uint32_t alpha = kind == 0 ? 255u : (kind == 1 ? 0u : uint32_t(Engine::Random::Range(0, 256)));
            p = alpha << 24 | rgb;
          }
          if (kind == 0) {
            a[5] &= 0x00FFFFFFu;                          // a transparent hole
            a[17] = (a[17] & 0x00FFFFFFu) | 0x80000000u;  // a half-transparent one
          }
          b = a;
          const std::vector<uint32_t> before = a;
          Tools::detail::StampRowArgs args{a.data(),
                                           n,
                                           confine ? nullptr : mask.data(),
                                           tex.data(),
                                           size.w,
                                           size.h,
                                           -40000,
                                           300000 * size.h / 16,
                                           47000 * size.w / 16,
                                           -21000 * size.h / 16,
                                           200,
                                           120,
                                           60,
                                           230};
          if (confine) {
            args.region = regionMap.data();
            args.origin = 0xFF0000FFu;
          }
          args.dst = b.data();
          Tools::detail::StampRowPortable(args, 0);
          // Each vector loop this CPU has, and the one StampRow chooses.
          for (int loop = 0; loop < 3; ++loop) {
            std::vector<uint32_t> v = before;
            args.dst = v.data();
            if (loop == 2)
              Tools::detail::StampRow(args);
            else if (!Tools::detail::StampRowWith(
                         loop ? Tools::detail::StampRowLoop::Avx512 : Tools::detail::StampRowLoop::Avx2, args))
              continue;
            if (loop == 2) a = v;
            ASSERT_EQ(v, b) << (loop == 0 ? "AVX2" : (loop == 1 ? "AVX-512" : "chosen")) << " loop, " << size.w << "x"
                            << size.h << " brush, confined by " << (confine ? "region" : "mask") << ", canvas kind "
                            << kind << ", length " << n;
          }
          for (int i = 0; confine && i < n; ++i) {
            if (regionMap[size_t(i)] != args.origin) {
              ASSERT_EQ(a[size_t(i)], before[size_t(i)]) << "outside the region " << i;
            }
          }
        }
}

// scripts/test runs these tests a second time with the vector rows switched
// off: the switch must reach every row that dispatches at start-up.
TEST(BrushShaders, SwitchedOffTheRowsAreAllPortable) {
  if (!std::getenv("MARROWFEN_DISABLE_SIMD")) GTEST_SKIP() << "runs with MARROWFEN_DISABLE_SIMD=1";
  EXPECT_TRUE(Engine::Simd::Disabled());
  EXPECT_FALSE(Engine::Simd::Available().avx);
  EXPECT_FALSE(Engine::Simd::Available().avx2);
  EXPECT_FALSE(Engine::Simd::Available().avx512bw);
  EXPECT_FALSE(Engine::SpanRowsUseVectors()) << "the span rows chose before main";
}

}  // namespace
