// Points, colours, line configs and spacing properties.
#include <gtest/gtest.h>

#include "tests/painting/brush/brush_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;

// With all three channels equal there is no saturation and no meaningful hue, so both read 0 and
// the value is the common channel, 1.
TEST(PaintingPointColorTest, WhiteIsGreyWithFullValue) {
  auto c = PaintingPointColor::White();
  EXPECT_EQ(c.H(), 0);
  EXPECT_EQ(c.S(), 0);
  EXPECT_EQ(c.V(), 1);
  EXPECT_EQ(c.Alpha(), 1);
}

// Hue is a fraction of a full turn, not degrees: green at 120 degrees is 1/3.
struct RgbHsvCase {
  Engine::Color rgb;
  float h, s, v;
};

// The halved orange shows the sums: its largest channel is 0.5 and its smallest 0, so V is 0.5, S
// is 0.5 / 0.5 = 1 and H is (0.25 - 0) / 0.5 / 6 = 1/12.
TEST(PaintingPointColorTest, RgbAndHsvConvertBothWays) {
  const RgbHsvCase cases[] = {
      {{1, 0, 0, 1}, 0, 1, 1},          {{0, 1, 0, 1}, 1 / 3.0f, 1, 1}, {{0, 0, 1, 1}, 2 / 3.0f, 1, 1},
      {{1, 0, 1, 1}, 5 / 6.0f, 1, 1},   {{0.5f, 0.25f, 0, 1}, 1 / 12.0f, 1, 0.5f},
      {{0.2f, 0.2f, 0.2f, 1}, 0, 0, 0.2f}, {{0, 0, 0, 1}, 0, 0, 0},
  };
  for (auto& k : cases) {
    auto c = PaintingPointColor::White();
    c.SetColor(k.rgb);
    EXPECT_NEAR(c.H(), k.h, 1e-6) << k.rgb;
    EXPECT_NEAR(c.S(), k.s, 1e-6) << k.rgb;
    EXPECT_NEAR(c.V(), k.v, 1e-6) << k.rgb;
    // Back through HSV: setting the hue anew recomputes the same RGB.
    auto d = PaintingPointColor::White();
    // Starting from black means no channel checked below can be left over from White.
    d.SetColor({0, 0, 0, 1});
    d.SetV(k.v);
    d.SetS(k.s);
    // Red and the greys have hue 0, which the black start already has. If SetH skips an equal
    // value, as SetR does, writing 0 directly would test nothing; the detour makes the last SetH a
    // real change.
    d.SetH(k.h + 1);  // a full turn more is the same hue
    d.SetH(k.h);
    EXPECT_NEAR(d.R(), k.rgb.r, 1e-5) << k.rgb;
    EXPECT_NEAR(d.G(), k.rgb.g, 1e-5) << k.rgb;
    EXPECT_NEAR(d.B(), k.rgb.b, 1e-5) << k.rgb;
  }
}

TEST(PaintingPointColorTest, EqualValueChangesNothingEvenWhenStale) {
  // A colour as loaded from authored data: RGB stored, HSV still the constructor's.
  auto c = PaintingPointColor::White();
  c.SetStoredRGBA(1, 0, 0, 1);
  EXPECT_EQ(c.H(), 0);  // White's HSV, not red's (which would also be 0 hue but S 1)
  EXPECT_EQ(c.S(), 0);
  c.SetR(1);
  EXPECT_EQ(c.S(), 0) << "an equal R must not recompute HSV";
  // A real change recomputes HSV from all the stored channels, which also mends the stale state:
  // (0.5, 0, 0) gives S 1 and V 0.5.
  c.SetR(0.5f);
  EXPECT_FLOAT_EQ(c.S(), 1);
  EXPECT_FLOAT_EQ(c.V(), 0.5f);
  c.ForceUpdateHSVBaseOnRGB();
  EXPECT_FLOAT_EQ(c.V(), 0.5f);
}

TEST(PaintingPointColorTest, ValueAndHueWritesKeepAlphaAndDoNotClamp) {
  auto c = PaintingPointColor::White();
  c.SetAlpha(0.25f);
  c.SetV(0.5f);
  EXPECT_EQ(c.Color(), Engine::Color(0.5f, 0.5f, 0.5f, 0.25f));
  c.SetH(0.3f);  // grey: hue has no effect on RGB
  EXPECT_EQ(c.Color(), Engine::Color(0.5f, 0.5f, 0.5f, 0.25f));
  // V may pass 1. On a grey, each channel equals V, so R becomes 1.5.
  c.SetV(1.5f);
  EXPECT_FLOAT_EQ(c.R(), 1.5f);
  // Full saturation at hue 0 is pure red: R stays at V, 1.5, and G falls to 1.5 * (1 - 1) = 0.
  c.SetS(1);
  c.SetH(0);
  EXPECT_FLOAT_EQ(c.R(), 1.5f);
  EXPECT_FLOAT_EQ(c.G(), 0);
}

TEST(PaintingPointTest, CloneOfFirstInputIsNotTheFirstInput) {
  PaintingPoint base;
  base.IsBasePoint = true;
  base.SetBasePointId(0);
  base.Position = {3, 4};
  base.PointColor.SetColor({1, 0, 0, 1});
  EXPECT_TRUE(base.IsFirstBasePointFromInput());
  EXPECT_EQ(base.BasePointId(), 0);

  PaintingPoint clone;
  clone.CopyFrom(base);
  // The copied Id stays 0 in the raw field, but BasePointId reports -1 once the flag is off.
  // Without that, a clone of the first input point would pass for the first input itself.
  clone.IsBasePoint = false;
  EXPECT_EQ(clone.BasePointId(), -1);
  EXPECT_EQ(clone.RawBasePointId(), 0);
  EXPECT_FALSE(clone.IsFirstBasePointFromInput());
  EXPECT_EQ(clone.Position, base.Position);
  EXPECT_EQ(clone.PointColor.Color(), base.PointColor.Color());
  base.PointColor.SetR(0.5f);
  EXPECT_EQ(clone.PointColor.R(), 1) << "the clone owns its own colour";
}

TEST(PaintingPointTest, ResetKeepsTheColourObjectAndWhitensIt) {
  PaintingPoint p;
  p.Position = {1, 2};
  p.Scale = 3;
  p.Status = PaintingPointStatus::CopiedToCanvas;
  p.PointColor.SetColor({0.2f, 0.4f, 0.6f, 0.5f});
  // The address is taken before Reset to show that the colour is rewritten in place, so a pointer
  // held to it stays good.
  const PaintingPointColor* colour = &p.PointColor;
  p.Reset();
  EXPECT_EQ(&p.PointColor, colour);
  EXPECT_EQ(p.PointColor.Color(), Engine::Color(1, 1, 1, 1));
  EXPECT_EQ(p.PointColor.H(), 0);
  EXPECT_EQ(p.PointColor.S(), 0);
  EXPECT_EQ(p.Scale, 1);
  EXPECT_EQ(p.Status, PaintingPointStatus::NotSet);
  EXPECT_EQ(p.Position, Engine::Vector2());
  EXPECT_NE(p.ToString().find("Status=NotSet"), std::string::npos);
}

TEST(PaintingLineConfigTest, CopyIsIndependentWithRecomputedHsv) {
  PaintingLineConfig a;
  a.scale = 2;
  a.spacing = 7;
  a.paintRegions = true;
  a.pointColor.SetStoredRGBA(0, 0, 1, 0.5f);  // HSV stale on purpose
  // The copy takes the RGB as stored but computes its own HSV, so its hue is blue's 2/3 although
  // the source still has White's.
  PaintingLineConfig b(a);
  EXPECT_EQ(b.scale, 2);
  EXPECT_EQ(b.spacing, 7);
  EXPECT_TRUE(b.paintRegions);
  EXPECT_EQ(b.pointColor.Color(), Engine::Color(0, 0, 1, 0.5f));
  EXPECT_FLOAT_EQ(b.pointColor.H(), 2 / 3.0f);
  b.scale = 5;
  b.pointColor.SetR(1);
  EXPECT_EQ(a.scale, 2);
  EXPECT_EQ(a.pointColor.R(), 0);
}

TEST(PaintingSpacingPropertyTest, FixedIgnoresTheLineAndAdjustableReadsIt) {
  FakeCanvas canvas;
  PaintingLineConfig config;
  // The line's 12 and the property's own 0 differ, so each result shows which of the two was read.
  config.spacing = 12;
  PaintingBrushContext context(&canvas, &config);
  PaintingSpacingProperty p;
  p.PropertyType = BrushPropertyType::Fixed;
  p.Value = 0;
  EXPECT_EQ(p.GetSpacingValue(context), 0);
  p.PropertyType = BrushPropertyType::Adjustable;
  EXPECT_EQ(p.GetSpacingValue(context), 12);
  // A number that is neither of the two settings above also reads the line's spacing: only Fixed
  // uses Value.
  p.PropertyType = static_cast<BrushPropertyType>(5);
  EXPECT_EQ(p.GetSpacingValue(context), 12);
}

}  // namespace
}  // namespace Marrowfen::Testing
