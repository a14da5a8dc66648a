// The brush shaders shade a polygon's rows as one batch (set up once, later
// rows fetched ahead); each row must come out as shading it alone does.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/detail/rasterizer.h"
#include "painting/brush/material/brush_shaders.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace Engine;
namespace Tools = FernHall::Games::Painting::Tools;

// Hands every span of a batch to the wrapped shader's Shade, one at a time.
class RowByRow final : public Shader {
 public:
  // The wrapped shader is held by reference, so it must outlive this object.
  explicit RowByRow(const Shader& inner) : Shader("Test/RowByRow"), m_inner(inner) {}
  void Shade(const ShaderBindings& b, const ShadeSpan& s) const override { m_inner.Shade(b, s); }

 private:
  const Shader& m_inner;
};

constexpr int kW = 160, kH = 120;

// The seed depends on opaque alone, so two calls with the same argument give equal pixels and both
// canvases of a comparison start out identical. It also resets the shared Random sequence.
std::unique_ptr<RenderTexture> Canvas(bool opaque) {
  auto rt = std::make_unique<RenderTexture>(kW, kH);
  rt->Create();
  Random::InitState(opaque ? 5 : 6);
  for (int i = 0; i < kW * kH; ++i)
    rt->PixelData()[i] = Color32(uint8_t(Random::Range(0, 256)), uint8_t(Random::Range(0, 256)),
                                 uint8_t(Random::Range(0, 256)), opaque ? 255 : uint8_t(Random::Range(0, 256)));
  return rt;
}

std::unique_ptr<Texture2D> Texture(int w, int h, bool point, Color32 (*fill)(int, int)) {
  auto t = std::make_unique<Texture2D>(w, h);
  t->SetWrapMode(TextureWrapMode::Clamp);
  // Without point the texture keeps its default filter mode. Mask and region map are read texel by
  // texel, so neighbouring region colours are not mixed.
  if (point) t->SetFilterMode(FilterMode::Point);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->Row(y)[x] = fill(x, y);
  t->Apply();
  return t;
}

TEST(StampBatches, ABatchOfRowsGivesTheBytesOfShadingEachRowAlone) {
  Tools::EnsureBrushShaders();
  // Alpha is full up to a sixth of the radius and zero from the radius on. Texel (15, 15) has a =
  // 1 and 225 % 75 = 0, giving (165, 210, 40, 180).
  auto brush = Texture(32, 32, false, [](int x, int y) {
    float dx = (x + 0.5f) / 16 - 1, dy = (y + 0.5f) / 16 - 1;
    float a = std::clamp(1.2f - std::sqrt(dx * dx + dy * dy) * 1.2f, 0.0f, 1.0f);
    return Color32(uint8_t(90 + x * 5), uint8_t(255 - y * 3), 40, uint8_t(a * (180 + (x * y) % 75)));
  });
  // An ellipse with half axes of 72 and 54 pixels, transparent outside. Inside, alpha cycles
  // through 255, 195 and 135 by column, so a sample one column off gives other bytes.
  auto mask = Texture(kW, kH, true, [](int x, int y) {
    float ex = (x - kW / 2.0f) / (kW * 0.45f), ey = (y - kH / 2.0f) / (kH * 0.45f);
    return Color32(255, 255, 255, ex * ex + ey * ey < 1 ? uint8_t(255 - (x % 3) * 60) : 0);
  });
  // Cells are 30 x 25 pixels in six columns, so the factor 8 gives each its own number. The origin
  // (0.5, 0.5) falls in pixel (80, 60), cell 2 + 2 * 8 = 18, with red 666 mod 256 = 154.
  auto regions = Texture(kW, kH, true, [](int x, int y) {
    int cell = x / 30 + (y / 25) * 8;
    return Color32(uint8_t(cell * 37), uint8_t(cell * 91), 9, 255);
  });
  struct Case {
    const char* shader;
    Texture2D* map;  // the mask or region map, or none
  } cases[] = {
      {Tools::kBrushStamp, mask.get()}, {Tools::kBrushStamp, nullptr}, {Tools::kBrushStampRegion, regions.get()}};
  for (const Case& c : cases)
    for (bool opaque : {true, false})
      for (bool aligned : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.shader << (c.map ? " with its map" : "") << (opaque ? " opaque" : " clear")
                                        << (aligned ? " aligned" : ""));
        Material m(Shader::Find(c.shader));
        m.SetMainTexture(brush.get());
        if (c.map) m.SetTexture("_RegionTex", c.map);
        m.SetFloat("_OriginX", 0.5f);
        m.SetFloat("_OriginY", 0.5f);
        ShaderBindings b;
        m.GetShader()->Bind(m, b);
        const RowByRow alone(*m.GetShader());
        auto batched = Canvas(opaque), single = Canvas(opaque);
        // Seeding after the canvases are filled gives the same stamp positions in all twelve
        // combinations.
        Random::InitState(17);
        // Sizes from a pixel to wider than the canvas, some stamps cut by its edges.
        for (float size : {1.5f, 5.0f, 24.0f, 24.6f, 64.0f, 150.0f, 260.0f})
          for (float degrees : {0.0f, 30.0f, 90.0f, 211.0f}) {
            const Vector2 at(Random::Range(-20.0f, kW + 20.0f), Random::Range(-20.0f, kH + 20.0f));
            auto quad = RenderTest::StampQuad(size, size);
            const float s = std::sin(degrees * 0.017453292f), co = std::cos(degrees * 0.017453292f);
            std::vector<Vector2> uv1;
            // uv1 is a corner's canvas position, turned by the same angle as the transform below.
            // At (80, 60), size 24 and 90 degrees, corner (12, -12) lands on (92, 72), uv1 (0.575,
            // 0.6).
            for (const Vector3& v : quad->Vertices())
              uv1.push_back({(at.x + v.x * co - v.y * s) / kW, (at.y + v.x * s + v.y * co) / kH});
            quad->SetUVs(1, uv1);
            quad->SetColors(std::vector<Color>(6, Color(0.9f, 0.4f, 0.2f, 0.8f)));
            const RenderView view = RenderView::PixelSpace(batched.get());
            const Matrix4x4 toClip = view.projection * view.view *
                                     Matrix4x4::TRS({at.x, at.y, 0}, Quaternion::Euler({0, 0, degrees}), {1, 1, 1});
            detail::RasterPrimitives polygons;
            // Both draws take the polygons prepared here, so they differ in the shading path
            // alone.
            detail::PrepareMesh(*quad, 0, toClip, kW, kH, polygons);
            // A scissor inside the canvas cuts spans as a retained redraw does.
            const detail::Scissor scissor =
                aligned ? detail::Scissor{7, 3, kW - 9, kH - 5} : detail::Scissor{0, 0, kW, kH};
            detail::DrawPolygons(polygons.vertices.data(), polygons.counts.data(), polygons.counts.size(), *batched,
                                 scissor, *m.GetShader(), b, aligned);
            detail::DrawPolygons(polygons.vertices.data(), polygons.counts.data(), polygons.counts.size(), *single,
                                 scissor, alone, b, aligned);
          }
        // Compared after 28 stamps have blended over one another, with exact equality: a rounding
        // difference of one step in a channel fails.
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) ASSERT_EQ(batched->Row(y)[x], single->Row(y)[x]) << x << "," << y;
      }
}

}  // namespace
