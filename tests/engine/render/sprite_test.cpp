#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/render/render_test_util.h"

namespace {

using namespace Engine;

// Shoelace area of a closed path; positive when counter-clockwise.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 &u = p[i], &v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

TEST(Sprite, BoundsFollowRectPivotAndPixelsPerUnit) {
  Texture2D t(64, 32);
  auto s = Sprite::Create(&t, Rect(0, 0, 64, 32), {0.25f, 0.5f}, 16);
  Bounds b = s->GetBounds();
  EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
  EXPECT_EQ(b.max(), Vector3(3, 1, 0));
  EXPECT_EQ(s->Pivot(), Vector2(16, 16));
}

TEST(Sprite, PhysicsShapesTraceOpaquePixelsWithHoles) {
  // A 20x20 opaque square with a 6x6 hole, and a separate 3x3 island.
  Texture2D t(32, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      bool square = x >= 2 && x < 22 && y >= 2 && y < 22 && !(x >= 9 && x < 15 && y >= 9 && y < 15);
      bool island = x >= 26 && x < 29 && y >= 4 && y < 7;
      t.SetPixel(x, y, square || island ? Color::white() : Color::clear());
    }
  auto s = Sprite::Create(&t, Rect(0, 0, 32, 24), {0, 0}, 1);
  ASSERT_EQ(s->GetPhysicsShapeCount(), 3);
  std::vector<float> areas;
  std::vector<Vector2> path;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s->GetPhysicsShape(i, path), 4);  // rectangles reduce to their corners
    areas.push_back(Area(path));
  }
  std::sort(areas.begin(), areas.end());
  EXPECT_FLOAT_EQ(areas[0], -36);  // the hole runs clockwise
  EXPECT_FLOAT_EQ(areas[1], 9);
  EXPECT_FLOAT_EQ(areas[2], 400);
}

TEST(Sprite, PhysicsShapeOfADiscStaysCloseToItsEdge) {
  Texture2D t(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      float dx = x + 0.5f - 20, dy = y + 0.5f - 20;
      t.SetPixel(x, y, dx * dx + dy * dy < 15 * 15 ? Color::white() : Color::clear());
    }
  auto s = Sprite::Create(&t, Rect(0, 0, 40, 40), {0.5f, 0.5f}, 10);  // 4 x 4 units around the centre
  ASSERT_EQ(s->GetPhysicsShapeCount(), 1);
  std::vector<Vector2> path;
  s->GetPhysicsShape(0, path);
  EXPECT_GT(path.size(), 8u);
  EXPECT_LT(path.size(), 80u);  // simplified, not one point per pixel step
  for (Vector2 p : path) EXPECT_NEAR(p.Magnitude(), 1.5f, 0.2f);
  EXPECT_NEAR(Area(path), 3.14159f * 1.5f * 1.5f, 0.3f);
}

}  // namespace
