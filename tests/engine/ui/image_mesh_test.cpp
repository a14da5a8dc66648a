#include <gtest/gtest.h>

#include "engine/ui/detail/image_mesh.h"

using namespace Engine;

namespace {
// Bounding box of a mesh's vertices.
Rect BoundsOf(const UiMesh& m) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& v : m.vertices) {
    x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}
// Whether a point lies in any triangle of the mesh.
bool Covers(const UiMesh& m, Vector2 p) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
            c = m.vertices[m.indices[i + 2]].position;
    auto side = [](Vector2 u, Vector2 v, Vector2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}
const Rect kRect(-100, -50, 200, 100);  // a 200 x 100 image centred on its pivot
const Rect kUv(0, 0, 1, 1);
}  // namespace

TEST(ImageFill, LinearFillsKeepTheirOriginSide) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Rect filled;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {-100, -50, 50, 100}},
      {FillMethod::Horizontal, 1, 0.25f, {50, -50, 50, 100}},
      {FillMethod::Vertical, 0, 0.5f, {-100, -50, 200, 50}},
      {FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 50}},
      {FillMethod::Horizontal, 0, 1.5f, {-100, -50, 200, 100}},  // clamped to full
  };
  for (const Case& c : cases) {
    UiMesh m;
    detail::BuildFilled(m, kRect, kUv, c.method, c.origin, c.amount, true, {});
    EXPECT_EQ(BoundsOf(m), c.filled) << int(c.method) << " origin " << c.origin;
    // Texture coordinates are cut with the geometry, not squeezed.
    EXPECT_NEAR(m.vertices[2].uv.x, (m.vertices[2].position.x + 100) / 200, 1e-5f);
  }
  UiMesh empty;
  detail::BuildFilled(empty, kRect, kUv, FillMethod::Horizontal, 0, 0, true, {});
  EXPECT_TRUE(empty.vertices.empty());
}

TEST(ImageFill, RadialFillsCoverTheSweptShare) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 inside, outside;  // a point the fill reaches and one it does not
  } cases[] = {
      // Radial 360 from the top, clockwise: a quarter covers the top-right quadrant's upper part.
      {FillMethod::Radial360, 2, true, 0.25f, {50, 25}, {-50, 25}},
      {FillMethod::Radial360, 2, false, 0.25f, {-50, 25}, {50, 25}},
      {FillMethod::Radial360, 0, true, 0.5f, {-50, 0}, {50, 0}},
      // Radial 180 along the bottom edge: half sweeps the left half (clockwise from the left).
      {FillMethod::Radial180, 0, true, 0.5f, {-60, 10}, {60, 10}},
      // Radial 90 around the bottom-left corner, clockwise from the left edge.
      {FillMethod::Radial90, 0, true, 0.5f, {-90, 40}, {90, -40}},
      {FillMethod::Radial90, 0, false, 0.5f, {90, -40}, {-90, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.method) << " origin " << c.origin << " cw " << c.clockwise);
    UiMesh m;
    detail::BuildFilled(m, kRect, kUv, c.method, c.origin, c.amount, c.clockwise, {});
    EXPECT_NEAR(m.Area(), 200 * 100 * c.amount, 1.0f);
    EXPECT_TRUE(Covers(m, c.inside));
    EXPECT_FALSE(Covers(m, c.outside));
  }
  UiMesh full;
  detail::BuildFilled(full, kRect, kUv, FillMethod::Radial360, 3, 1, true, {});
  EXPECT_NEAR(full.Area(), 200 * 100, 1.0f);
}

TEST(ImageSliced, BordersKeepTheirSizeAndShrinkWhenTheyDoNotFit) {
  UiMesh m;
  detail::BuildSliced(m, kRect, kUv, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, true, {});
  ASSERT_EQ(m.vertices.size(), 9u * 4);
  EXPECT_EQ(m.vertices[0].position, Vector3(-100, -50, 0));  // corner patch: 10 x 10 units, a quarter of the texture
  EXPECT_EQ(m.vertices[2].position, Vector3(-90, -40, 0));
  EXPECT_EQ(m.vertices[2].uv, Vector2(0.25f, 0.25f));
  EXPECT_NEAR(m.Area(), 200 * 100, 1e-2f);

  UiMesh hollow;
  detail::BuildSliced(hollow, kRect, kUv, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, false, {});
  EXPECT_EQ(hollow.vertices.size(), 8u * 4);

  UiMesh tight;  // 80 + 80 units of border on a 100-unit-high rectangle
  detail::BuildSliced(tight, kRect, kUv, {0, 80, 0, 80}, {0, 0.25f, 0, 0.25f}, true, {});
  EXPECT_NEAR(tight.Area(), 200 * 100, 1e-2f);
  EXPECT_EQ(BoundsOf(tight), kRect);
}
