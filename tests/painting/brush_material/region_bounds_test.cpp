// Where a region stamp can paint: the bounds the fill's screen preview is
// clipped to must hold every pixel the region shader paints, also past the
// page's edges where the clamped region map repeats its edge texels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "painting/brush/material/brush_shaders.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace Engine;
namespace Tools = FernHall::Games::Painting::Tools;

constexpr int kW = 40, kH = 30;  // the region map, one texel per canvas pixel
constexpr int kPad = 25;         // target pixels around the page, where uv1 leaves 0..1

struct Box {
  int x0, y0, x1, y1;  // region texels [x0, x1) x [y0, y1)
};

// A region map of black paper with one red box (the region the line starts in).
std::unique_ptr<Texture2D> RegionMap(Box box, TextureWrapMode wrap) {
  auto map = std::make_unique<Texture2D>(kW, kH);
  map->SetFilterMode(FilterMode::Point);
  map->SetWrapMode(wrap);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      map->SetPixel(x, y, x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1 ? Color::red() : Color::black());
  map->Apply();
  return map;
}

// Draws a stamp far larger than the page (the fill's grown disc) onto a
// target with kPad pixels around the page, and returns which pixels it
// painted, each as its canvas coordinate.
std::vector<Vector2> PaintedCanvasPoints(const Material& m) {
  const int w = kW + 2 * kPad, h = kH + 2 * kPad;
  RenderTexture target(w, h);
  target.Create();
  std::fill(target.PixelData(), target.PixelData() + w * h, Color32(0, 0, 0, 0));
  auto quad = RenderTest::StampQuad(float(w), float(h));
  std::vector<Vector2> uv1;
  for (const Vector3& v : quad->Vertices()) uv1.push_back({(v.x + w / 2.0f - kPad) / kW, (v.y + h / 2.0f - kPad) / kH});
  quad->SetUVs(1, uv1);
  RenderTest::DrawPixels(target, *quad, m, Matrix4x4::Translate({w / 2.0f, h / 2.0f, 0}));
  std::vector<Vector2> painted;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (target.Row(y)[x].a != 0) painted.push_back({(x + 0.5f - kPad) / kW, (y + 0.5f - kPad) / kH});
  return painted;
}

TEST(RegionStampBounds, HoldEveryPaintedPixelAndOpenOnlyAtEdgesTheRegionReaches) {
  Tools::EnsureBrushShaders();
  struct Case {
    const char* name;
    Box region;
    bool openLeft, openRight, openBottom, openTop;
  } cases[] = {
      {"inside the page", {12, 8, 25, 19}, false, false, false, false},
      {"at the left and bottom edges", {0, 0, 9, 7}, true, false, true, false},
      {"across the page, at the top", {0, 20, kW, kH}, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto map = RegionMap(c.region, TextureWrapMode::Clamp);
    Material m(Shader::Find(Tools::kBrushStampRegion));
    m.SetTexture("_RegionTex", map.get());
    m.SetFloat("_OriginX", (c.region.x0 + 0.5f) / kW);
    m.SetFloat("_OriginY", (c.region.y0 + 0.5f) / kH);
    auto bounds = Tools::RegionStampCanvasBounds(m);
    ASSERT_TRUE(bounds.has_value());
    std::vector<Vector2> painted = PaintedCanvasPoints(m);
    ASSERT_FALSE(painted.empty());
    for (Vector2 p : painted)
      ASSERT_TRUE(p.x >= bounds->xMin() && p.x <= bounds->xMax() && p.y >= bounds->yMin() && p.y <= bounds->yMax())
          << "painted at canvas " << p.x << "," << p.y << " outside the bounds";
    // Closed sides lie within the margin of the region; open ones reach far past the page.
    auto side = [](bool open, float bound, int edge, int size) {
      if (open) {
        EXPECT_GT(std::fabs(bound), 100.0f);
      } else {
        EXPECT_LE(std::fabs(bound * size - edge), 3.0f) << "texels from the region's edge";
      }
    };
    side(c.openLeft, bounds->xMin(), c.region.x0, kW);
    side(c.openRight, bounds->xMax(), c.region.x1, kW);
    side(c.openBottom, bounds->yMin(), c.region.y0, kH);
    side(c.openTop, bounds->yMax(), c.region.y1, kH);
  }
}

TEST(RegionStampBounds, NoneWhereTheStampMayPaintAnywhere) {
  Tools::EnsureBrushShaders();
  auto repeated = RegionMap({12, 8, 25, 19}, TextureWrapMode::Repeat);
  Material wrapped(Shader::Find(Tools::kBrushStampRegion));
  wrapped.SetTexture("_RegionTex", repeated.get());
  EXPECT_FALSE(Tools::RegionStampCanvasBounds(wrapped)) << "a repeating map paints copies of the region";
  Material unbound(Shader::Find(Tools::kBrushStampRegion));
  EXPECT_FALSE(Tools::RegionStampCanvasBounds(unbound)) << "no region map: no region test";
  auto clamped = RegionMap({12, 8, 25, 19}, TextureWrapMode::Clamp);
  Material plain(Shader::Find(Tools::kBrushStamp));
  plain.SetTexture("_RegionTex", clamped.get());
  EXPECT_FALSE(Tools::RegionStampCanvasBounds(plain)) << "a mask stamp has no region test";
}

}  // namespace
