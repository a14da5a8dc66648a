/*
 * Checks the math types against values worked out by hand and by round trips: rounding, matrices,
 * z rotations, colours, and the edges of rectangles and bounds. Most results are compared with a
 * small tolerance because they come from float arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/math/math.h"

using namespace Engine;

TEST(Mathf, RoundHalvesToEven) {
  struct Case {
    float in;
    // Halves go to the even neighbour in both directions: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2. Other values go to the nearest integer.
    int out;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.4f, 2}, {-0.6f, -1}};
  for (auto c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(Matrix, TrsInverseRoundTrip) {
  Matrix4x4 m = Matrix4x4::TRS({3, -2, 5}, Quaternion::Euler(0, 0, 30), {2, 3, 1});
  Vector3 p{1.5f, -4, 2};
  Vector3 back = m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  EXPECT_NEAR(back.z, p.z, 1e-4);
  EXPECT_TRUE(m * m.inverse() == Matrix4x4::identity());
}

TEST(Matrix, OrthoMapsBoxToClipCube) {
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.3f, 1000);
  // The near and far distances are positive but lie along negative z, so the near plane is at z =
  // -0.3 and maps to -1, while z = -1000 maps to 1.
  Vector3 lo = o.MultiplyPoint({-4, -3, -0.3f});
  Vector3 hi = o.MultiplyPoint({4, 3, -1000});
  EXPECT_NEAR(lo.x, -1, 1e-5);
  EXPECT_NEAR(lo.y, -1, 1e-5);
  EXPECT_NEAR(lo.z, -1, 1e-4);
  EXPECT_NEAR(hi.x, 1, 1e-5);
  EXPECT_NEAR(hi.z, 1, 1e-4);
}

TEST(Quaternion, ZRotationTurnsXIntoY) {
  Vector3 v = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 1, 1e-6);
  EXPECT_NEAR(Quaternion::Euler(0, 0, 270).eulerAngles().z, 270, 1e-3);
  // Turns of -90 and 270 degrees are the same, and eulerAngles reports the positive form.
  EXPECT_NEAR(Quaternion::Euler(0, 0, -90).eulerAngles().z, 270, 1e-3);
}

TEST(Color, ParsesHtmlForms) {
  struct Case {
    const char* text;
    bool ok;
    Color32 expect;
  } cases[] = {
      {"#FF8000", true, {255, 128, 0, 255}}, {"#ff800080", true, {255, 128, 0, 128}}, {"#F80", true, {255, 136, 0, 255}},
      {"red", true, {255, 0, 0, 255}},       {"#GG0000", false, {}},                  {"FF0000", false, {}},
      {"#12345", false, {}},                 {"", false, {}},
  };
  for (auto& c : cases) {
    Color out;
    // The short form doubles each digit, so the 8 in #F80 becomes 0x88 = 136. Hex needs the
    // leading #, while names go without it.
    ASSERT_EQ(ColorUtility::TryParseHtmlString(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(Color32(out), c.expect) << c.text;
    }
  }
}

TEST(Color, HsvRoundTripAndKnownValues) {
  float h, s, v;
  Color::RGBToHSV({1, 0, 0}, h, s, v);
  EXPECT_FLOAT_EQ(h, 0);
  EXPECT_FLOAT_EQ(s, 1);
  Color::RGBToHSV({0, 0, 1}, h, s, v);
  // Hue runs from 0 to 1 and not in degrees, so blue at 240 becomes 240 / 360 = 2/3.
  EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6);
  // The grey has no hue of its own, so it must survive the trip on saturation and value alone.
  for (Color c : {Color(0.2f, 0.7f, 0.4f), Color(0.9f, 0.1f, 0.8f), Color(0.5f, 0.5f, 0.5f)}) {
    Color::RGBToHSV(c, h, s, v);
    Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.r, 1e-5);
    EXPECT_NEAR(back.g, c.g, 1e-5);
    EXPECT_NEAR(back.b, c.b, 1e-5);
  }
}

TEST(Rect, ContainsIsHalfOpen) {
  Rect r(0, 0, 10, 5);
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({10, 2}));
  EXPECT_FALSE(r.Contains({5, 5}));
  // With no depth at all, the bounds still contain z = 0, so their faces count as inside, unlike
  // the far edges of a Rect.
  Bounds b({0, 0, 0}, {2, 2, 0});
  EXPECT_TRUE(b.Contains({1, 1, 0}));
}
