#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace Engine;
using RenderTest::Counter;
using RenderTest::DrawPixels;
using RenderTest::StampQuad;

// Counts per pixel after drawing into a cleared target.
std::vector<int> Coverage(RenderTexture& rt) {
  std::vector<int> out;
  for (int y = 0; y < rt.Height(); ++y)
    for (int x = 0; x < rt.Width(); ++x) out.push_back(rt.Row(y)[x].r);
  return out;
}

TEST(Rasterizer, AxisAlignedQuadCoversExactlyThePixelsWhoseCentresItContains) {
  struct Case {
    float x0, y0, x1, y1;  // quad corners in pixels
  } cases[] = {
      {0, 0, 4, 4},          // whole pixels
      {1.5f, 1.5f, 3.5f, 3.5f},  // edges through pixel centres: left/bottom in, right/top out
      {1.2f, 0.7f, 5.9f, 2.1f},  // fractional edges
      {-3, -3, 2, 2},        // partly outside the target
      {2, 2, 2.4f, 2.4f},    // covers no pixel centre
  };
  Material material(Counter());
  for (const Case& c : cases) {
    RenderTexture rt(8, 8);
    rt.Create();
    auto quad = StampQuad(c.x1 - c.x0, c.y1 - c.y0);
    DrawPixels(rt, *quad, material, Matrix4x4::Translate({(c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, 0}));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        float cx = x + 0.5f, cy = y + 0.5f;
        int expected = cx >= c.x0 && cx < c.x1 && cy >= c.y0 && cy < c.y1 ? 1 : 0;
        EXPECT_EQ(rt.Row(y)[x].r, expected) << "quad " << c.x0 << "," << c.y0 << " pixel " << x << "," << y;
      }
  }
}

TEST(Rasterizer, TrianglesSharingEdgesNeitherDropNorDoublePixels) {
  // Rotated, scaled quads at random positions, and a fan of triangles around
  // one centre: every pixel inside is drawn exactly once.
  Random::InitState(7);
  Material material(Counter());
  for (int trial = 0; trial < 40; ++trial) {
    RenderTexture rt(48, 48);
    rt.Create();
    float w = Random::Range(3.0f, 30.0f), h = Random::Range(3.0f, 30.0f);
    float angle = Random::Range(0.0f, 360.0f);
    Vector3 centre{Random::Range(10.0f, 38.0f), Random::Range(10.0f, 38.0f), 0};
    auto quad = StampQuad(w, h);
    DrawPixels(rt, *quad, material, Matrix4x4::TRS(centre, Quaternion::Euler({0, 0, angle}), {1, 1, 1}));
    // The quad's own coverage: pixel centres inside the rotated rectangle.
    float c = std::cos(angle * 0.017453292f), s = std::sin(angle * 0.017453292f);
    int inside = 0, drawn = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        int n = rt.Row(y)[x].r;
        ASSERT_LE(n, 1) << "doubled pixel " << x << "," << y << " trial " << trial;
        float dx = x + 0.5f - centre.x, dy = y + 0.5f - centre.y;
        float lx = dx * c + dy * s, ly = -dx * s + dy * c;
        bool strictlyIn = std::fabs(lx) < w / 2 - 0.01f && std::fabs(ly) < h / 2 - 0.01f;
        bool strictlyOut = std::fabs(lx) > w / 2 + 0.01f || std::fabs(ly) > h / 2 + 0.01f;
        if (strictlyIn) {
          EXPECT_EQ(n, 1) << "dropped pixel " << x << "," << y << " trial " << trial;
        }
        if (strictlyOut) {
          EXPECT_EQ(n, 0) << "stray pixel " << x << "," << y << " trial " << trial;
        }
        inside += strictlyIn;
        drawn += n;
      }
    EXPECT_GE(drawn, inside);
  }

  RenderTexture rt(40, 40);
  rt.Create();
  Mesh fan;
  std::vector<Vector3> v{{20.3f, 19.7f, 0}};
  std::vector<int> tris;
  for (int i = 0; i < 12; ++i) {
    float a = i * 0.5235988f;
    v.push_back({20.3f + 15 * std::cos(a), 19.7f + 15 * std::sin(a), 0});
  }
  for (int i = 0; i < 12; ++i) tris.insert(tris.end(), {0, 1 + i, 1 + (i + 1) % 12});
  fan.SetVertices(v);
  fan.SetTriangles(tris);
  DrawPixels(rt, fan, material);
  auto cov = Coverage(rt);
  for (int n : cov) ASSERT_LE(n, 1);
  EXPECT_EQ(cov[size_t(20 * 40 + 20)], 1);  // the shared centre vertex is drawn once
}

TEST(Rasterizer, QuadRotatedNinetyDegreesMapsTextureCorners) {
  // A 2x2 texture with four colours on a 2x2 target: turned 90 degrees
  // counter-clockwise, the bottom-left texel lands bottom-right.
  Texture2D tex(2, 2);
  tex.SetFilterMode(FilterMode::Point);
  const Color32 bl(255, 0, 0, 255), br(0, 255, 0, 255), tl(0, 0, 255, 255), tr(255, 255, 0, 255);
  tex.SetPixel(0, 0, bl);
  tex.SetPixel(1, 0, br);
  tex.SetPixel(0, 1, tl);
  tex.SetPixel(1, 1, tr);
  Material material(Shader::Find("Unlit/Texture"));
  material.SetMainTexture(&tex);
  RenderTexture rt(2, 2);
  rt.Create();
  auto quad = StampQuad(2, 2);
  DrawPixels(rt, *quad, material, Matrix4x4::TRS({1, 1, 0}, Quaternion::Euler({0, 0, 90}), {1, 1, 1}));
  EXPECT_EQ(rt.Row(0)[1], bl);
  EXPECT_EQ(rt.Row(1)[1], br);
  EXPECT_EQ(rt.Row(1)[0], tr);
  EXPECT_EQ(rt.Row(0)[0], tl);
}

TEST(Rasterizer, ClipsToNearAndFar) {
  // A pixel-space view sees z in [-1000, 1000]; a triangle crossing the far
  // plane keeps only its visible part.
  Material material(Counter());
  auto drawAt = [&](float z0, float z1) {
    RenderTexture rt(10, 1);
    rt.Create();
    Mesh m;
    const Vector3 v[4] = {{0, 0, z0}, {0, 1, z0}, {10, 1, z1}, {10, 0, z1}};
    const int t[6] = {0, 1, 2, 0, 2, 3};
    m.SetVertices(v);
    m.SetTriangles(t);
    DrawPixels(rt, m, material);
    int n = 0;
    for (int x = 0; x < 10; ++x) n += rt.Row(0)[x].r;
    return n;
  };
  EXPECT_EQ(drawAt(0, 0), 10);
  EXPECT_EQ(drawAt(2000, 2000), 0);
  EXPECT_EQ(drawAt(-2000, -2000), 0);
  EXPECT_EQ(drawAt(0, 2000), 5);  // crosses z = 1000 half-way along x
}

TEST(Rasterizer, InterpolatesVertexColoursAndSkipsBadIndices) {
  RenderTexture rt(4, 1);
  rt.Create();
  Mesh m;
  const Vector3 v[4] = {{0, 0, 0}, {0, 1, 0}, {4, 1, 0}, {4, 0, 0}};
  const Color c[4] = {Color::black(), Color::black(), Color::white(), Color::white()};
  const int t[9] = {0, 1, 2, 0, 2, 3, 0, 7, 9};  // last triangle indexes past the vertices
  m.SetVertices(v);
  m.SetColors(c);
  m.SetTriangles(t);
  Material material(Shader::Find("Sprites/Default"));
  DrawPixels(rt, m, material);
  // Pixel centres at x = 0.5 .. 3.5 of 4: 1/8, 3/8, 5/8, 7/8 of the way.
  const int expected[4] = {32, 96, 159, 223};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(rt.Row(0)[x].r, expected[x], 1) << x;
}

}  // namespace

namespace {

// A scissor keeps part of a draw and changes none of the pixels it keeps:
// spans are shaded from where they enter the target, whatever is cut off.
// A turned, stretched, bilinear-sampled noise texture makes any shift of a
// span's start show.
TEST(Rasterizer, AScissorKeepsExactlyTheUnscissoredPixelsInsideIt) {
  Texture2D noise(13, 11);
  RenderTest::FillWithNoise(noise, 9);
  Material material(Shader::Find("Sprites/Default"));
  material.SetMainTexture(&noise);
  auto quad = StampQuad(1, 1);
  const Matrix4x4 m = Matrix4x4::TRS({31.3f, 22.7f, 0}, Quaternion::Euler({0, 0, 27}), {70.4f, 41.9f, 1});
  constexpr int kW = 64, kH = 48;
  auto draw = [&](const RectInt* scissor) {
    auto rt = std::make_unique<RenderTexture>(kW, kH);
    rt->Create();
    std::fill(rt->PixelData(), rt->PixelData() + kW * kH, Color32(9, 8, 7, 255));
    rt->MarkChanged();
    const uint64_t version = rt->ContentVersion();
    RenderView view = RenderView::PixelSpace(rt.get());
    if (scissor) view.scissored = true, view.scissor = *scissor;
    Graphics::DrawMesh(*quad, m, material, view);
    const RectInt changed = rt->ChangedSince(version);
    return std::make_pair(std::move(rt), changed);
  };
  auto [whole, wholeChanged] = draw(nullptr);
  const RectInt scissors[] = {{17, 9, 23, 20}, {0, 0, 5, kH}, {40, 30, 24, 18}, {30, 0, 1, 1}, {70, 0, 10, 10}};
  for (const RectInt& s : scissors) {
    SCOPED_TRACE(testing::Message() << "scissor " << s.x << "," << s.y << " " << s.width << "x" << s.height);
    auto [part, changed] = draw(&s);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(part->Row(y)[x], s.Contains({x, y}) ? whole->Row(y)[x] : Color32(9, 8, 7, 255)) << x << "," << y;
    EXPECT_TRUE(changed.width == 0 ||
                (changed.x >= s.x && changed.y >= s.y && changed.xMax() <= s.xMax() && changed.yMax() <= s.yMax()))
        << "the draw reports changes outside its scissor";
  }
}

}  // namespace
