// Property nodes and MathUtil.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/texture2d.h"
#include "tests/painting/brush/brush_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;
using namespace Tools::Filters;
using namespace Tools::Filters::PropertyBinders;
using namespace Tools::Filters::Randomizers;
using FernHall::Games::Painting::Utils::MathUtil;
using S = PaintingPointStatus;

// Gives each test a context over a fake canvas and a line config, to which it adds points, applies
// one filter and reads the points back. The context holds pointers to the canvas and the config,
// so it is declared after them and destroyed before them.
class PropertyFilterTest : public EngineTest {
 protected:
  FakeCanvas canvas;
  PaintingLineConfig config;
  PaintingBrush brush;
  PaintingBrushContext context{&canvas, &config};

  void SetUp() override {
    EngineTest::SetUp();
    config.brush = &brush;
    context.ResetBrushContext(0);
    // This point makes IsFirstPointInLine true, which the clipping mask and tile tests assert
    // before their first Apply. A further context.AddPoint moves the line past its beginning.
    context.AddPoint({0, 0}, false, 0);
  }
  // Takes a node from the context's static supply and appends it straight to the point list,
  // bypassing context.AddPoint. The reference points into that node, so it must not be used after
  // RemoveLastNodePointAndReturnToPull. IsBasePoint is not set here, which is why several tests
  // switch their filter to InterpolatedPoint.
  PaintingPoint& AddPoint(Engine::Vector2 pos, S status = S::ReadyToApply) {
    PointNode* n = PaintingBrushContext::GetPointNode();
    n->Value().Position = pos;
    n->Value().Status = status;
    context.Points().AddLast(n);
    return n->Value();
  }
};

// The scale ramp is flat at 1 up to velocity 500 and flat at 0.1 from 10000. Halfway, at 5250, it
// gives (1 + 0.1) / 2 = 0.55, which the line scale of 2 turns into 1.1.
TEST_F(PropertyFilterTest, VelocityBindersFollowTheRamp) {
  config.scale = 2;
  PaintingFilterBindScaleToVelocity scale;
  struct Case {
    float velocity, scale;
  } cases[] = {{0, 1}, {500, 1}, {5250, 0.55f}, {10000, 0.1f}, {20000, 0.1f}};
  for (auto& k : cases) {
    PaintingPoint& p = AddPoint({0, 0});
    p.Velocity = k.velocity;
    scale.Apply(context);
    EXPECT_NEAR(p.Scale, k.scale * 2, 1e-5) << k.velocity;
    // Giving the node back leaves the next case with a single point of its own.
    context.RemoveLastNodePointAndReturnToPull();
  }

  PaintingFilterBindHueOffsetToVelocity hue;
  hue.PointType = PaintingPointType::InterpolatedPoint;
  // The hue is shifted, not replaced: 750 adds 0.05 and 2000 adds 0.1, while 100 adds nothing. A
  // sum past 1 wraps, so 0.98 + 0.05 = 1.03 becomes 0.03.
  struct HueCase {
    float velocity, hueBefore, hueAfter;
  } hues[] = {{750, 0.5f, 0.55f}, {750, 0.98f, 0.03f}, {100, 0.4f, 0.4f}, {2000, 0.95f, 0.05f}};
  for (auto& k : hues) {
    PaintingPoint& p = AddPoint({0, 0});
    p.Velocity = k.velocity;
    p.PointColor.SetColor({1, 0, 0, 1});
    p.PointColor.SetH(k.hueBefore);
    hue.Apply(context);
    EXPECT_NEAR(p.PointColor.H(), k.hueAfter, 1e-5) << k.velocity << " " << k.hueBefore;
    context.RemoveLastNodePointAndReturnToPull();
  }
}

TEST(MathUtilTest, LoopValueWrapsByWholeRanges) {
  struct Case {
    float value, min, max, result;
  } cases[] = {{1.3f, 0, 1, 0.3f}, {2.0f, 0, 1, 0},    {1.0f, 0, 1, 1},    {-0.2f, 0, 1, 0.8f},
               {-1.2f, 0, 1, 0.8f}, {0.5f, 0, 1, 0.5f}, {370, 0, 360, 10}, {7, 2, 4, 3}};
  for (auto& k : cases) EXPECT_NEAR(MathUtil::LoopValue(k.value, k.min, k.max), k.result, 1e-5) << k.value;

  Engine::LogCapture log;
  // A reversed range is reported in the log; the value returned for it is not pinned down here.
  MathUtil::LoopValue(0.5f, 1, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "max must be greater than min"), 1);
  EXPECT_EQ(MathUtil::LoopValue(3, 1, 1), 1) << "an empty range must not give NaN";
  // Unlike LoopValue, the integer loops leave max out of the range: with 0 to 5, stepping up from
  // 4 gives 0 and stepping down from 0 gives 4.
  EXPECT_EQ(MathUtil::IncrementIntLoop(4, 0, 5), 0);
  EXPECT_EQ(MathUtil::IncrementIntLoop(3, 0, 5), 4);
  EXPECT_EQ(MathUtil::DecrementIntLoop(0, 0, 5), 4);
}

// The expected colours rely on a new point being white: one channel is replaced by the point's
// scale and the others stay 1. Writing Value 0.5 to white instead moves all three channels, giving
// an even grey.
TEST_F(PropertyFilterTest, BindColorToScaleWritesTheChosenComponentUnclamped) {
  struct Case {
    ChangeType type;
    float scale;
    Engine::Color expect;
  } cases[] = {
      {ChangeType::Alpha, 1.5f, {1, 1, 1, 1.5f}},
      {ChangeType::Red, 0.25f, {0.25f, 1, 1, 1}},
      {ChangeType::Value, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
  };
  for (auto& k : cases) {
    PaintingPoint& p = AddPoint({0, 0});
    p.Scale = k.scale;
    PaintingFilterBindColorToScale f;
    f.ChangeType = k.type;
    f.PointType = PaintingPointType::InterpolatedPoint;
    f.Apply(context);
    EXPECT_EQ(p.PointColor.Color(), k.expect) << int(k.type);
    context.RemoveLastNodePointAndReturnToPull();
  }
}

TEST_F(PropertyFilterTest, AlignAlongPathFacesTheNextPoint) {
  AddPoint({-5, -5}, S::CopiedToCanvas).Rotation = 33;
  PaintingPoint& a = AddPoint({0, 0});
  PaintingPoint& b = AddPoint({1, 0});
  PaintingPoint& c = AddPoint({1, 1});
  // From a to b the path runs along x, 0 degrees, and from b to c along y, 90 degrees; AngleAdd
  // makes these 10 and 100. The last point has no next one and takes the direction of the segment
  // that led to it, so c is 100 too.
  PaintingFilterAlignAlongPath f;
  f.AngleAdd = 10;
  f.Apply(context);
  EXPECT_NEAR(a.Rotation, 10, 1e-4);
  EXPECT_NEAR(b.Rotation, 100, 1e-4);
  EXPECT_NEAR(c.Rotation, 100, 1e-4);
  // This also relies on the fixture's own context.AddPoint leaving no node ahead of the stamped
  // one in the list.
  EXPECT_EQ(context.Points().First()->Value().Rotation, 33) << "stamped points are left alone";
}

TEST_F(PropertyFilterTest, OffsetsJitterReplacesAndRandomOffsetAdds) {
  PaintingFilterJitterPosition jitter;
  PaintingFilterMoveToRandomOffset move;
  move.Radius = 3;
  move.MultiplyToBrushSize = true;
  config.scale = 2;
  PaintingPoint& p = AddPoint({0, 0});
  for (int i = 0; i < 500; ++i) {
    // The large start value tells replacing from adding: if the jitter added its draw, the offset
    // would stay near 141 instead of falling within 5.
    p.Offset = {100, 100};
    jitter.Apply(context);
    EXPECT_LE(p.Offset.Magnitude(), 5 + 1e-4);
    Engine::Vector2 before = p.Offset;
    move.Apply(context);
    // The move adds to what the jitter left, so only the difference is bounded: Radius 3 times the
    // line scale 2 gives 6.
    EXPECT_LE((p.Offset - before).Magnitude(), 6 + 1e-4);
  }
}

// Every randomiser, through one table: each drawn field stays inside both of
// its bounds and really varies (a filter that stopped writing its field, or
// wrote a constant, fails the spread check).
TEST_F(PropertyFilterTest, RandomisersDrawVaryingValuesInsideBothBounds) {
  // The random scale is multiplied by the line's scale, so its settings 0.5 to 1 come out as 1.5
  // to 3 in the table. The other rows use the filters' bounds as they are.
  config.scale = 3;
  PaintingFilterRandomScale scale;
  scale.ScaleMin = 0.5f;
  scale.ScaleMax = 1;
  PaintingFilterRandomRotation rotation;
  rotation.MinAngle = 10;
  rotation.MaxAngle = 20;
  PaintingFilterRandomHue hue;
  PaintingFilterRandomSaturation saturation;
  saturation.MinSaturation = 0.25f;
  saturation.MaxSaturation = 0.75f;
  PaintingFilterRandomBrightness brightness;
  brightness.MinBrightness = 0.4f;
  brightness.MaxBrightness = 0.9f;
  PaintingFilterRandomColor colour;

  struct Case {
    const char* field;
    IPaintingFilter* filter;
    // Lambdas that capture nothing convert to a plain function pointer, so a reader here cannot
    // refer to locals of the test.
    float (*read)(const PaintingPoint&);
    float min, max;
  } cases[] = {
      {"RandomScale.Scale", &scale, [](const PaintingPoint& p) { return p.Scale; }, 1.5f, 3},
      {"RandomRotation.Rotation", &rotation, [](const PaintingPoint& p) { return p.Rotation; }, 10, 20},
      {"RandomHue.H", &hue, [](const PaintingPoint& p) { return p.PointColor.H(); }, 0, 1},
      {"RandomSaturation.S", &saturation, [](const PaintingPoint& p) { return p.PointColor.S(); }, 0.25f, 0.75f},
      {"RandomBrightness.V", &brightness, [](const PaintingPoint& p) { return p.PointColor.V(); }, 0.4f, 0.9f},
      {"RandomColor.R", &colour, [](const PaintingPoint& p) { return p.PointColor.R(); }, 0, 1},
      {"RandomColor.G", &colour, [](const PaintingPoint& p) { return p.PointColor.G(); }, 0, 1},
      {"RandomColor.B", &colour, [](const PaintingPoint& p) { return p.PointColor.B(); }, 0, 1},
  };
  constexpr int kDraws = 300;
  for (const Case& k : cases) {
    PaintingPoint& p = AddPoint({0, 0});
    // A start colour with some saturation and brightness, so hue draws show.
    p.PointColor.SetColor({0.9f, 0.3f, 0.2f, 1});
    // Starting at the opposite infinities lets the first draw set both ends.
    float lowest = INFINITY, highest = -INFINITY;
    for (int i = 0; i < kDraws; ++i) {
      k.filter->Apply(context);
      float v = k.read(p);
      EXPECT_GE(v, k.min - 1e-5f) << k.field;
      EXPECT_LE(v, k.max + 1e-5f) << k.field;
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    // The draws must cover over 80 percent of the range; for the rotation, 10 to 20, that is more
    // than 8 degrees. With 300 even draws a narrower spread is practically impossible, so this
    // does not fail by chance.
    EXPECT_GT(highest - lowest, 0.8f * (k.max - k.min)) << k.field << " draws do not spread over their range";
    EXPECT_EQ(p.PointColor.Alpha(), 1) << k.field;
    context.RemoveLastNodePointAndReturnToPull();
  }
}

TEST_F(PropertyFilterTest, VaryHueAndBrightnessStaysNearTheColourWrappingTheHue) {
  PaintingFilterVaryHueAndBrightness vary;  // hue +-0.04, brightness x 0.8..1.2
  // A red of hue 0.01 wraps round to the top of the wheel; a full brightness never passes 1.
  PaintingPoint& p = AddPoint({0, 0});
  bool wrapped = false;
  float dimmest = 1;
  for (int i = 0; i < 300; ++i) {
    // The colour is set anew each round because the filter works from the point's current colour;
    // otherwise the shifts would add up and leave the bounds.
    p.PointColor.SetColor(Engine::Color::HSVToRGB(0.01f, 0.8f, 1));
    vary.Apply(context);
    const float h = p.PointColor.H(), v = p.PointColor.V();
    // Hue 0.01 plus 0.04 is 0.05, and 0.01 minus 0.04 is -0.03, which wraps to 0.97. The allowed
    // hues are therefore two bands at the ends of the wheel, not one interval.
    EXPECT_TRUE(h <= 0.05f + 1e-4f || h >= 0.97f - 1e-4f) << h;
    EXPECT_NEAR(p.PointColor.S(), 0.8f, 1e-4f);
    EXPECT_LE(v, 1);
    EXPECT_GE(v, 0.8f - 1e-4f);
    // Within those bands a hue above 0.5 can only have come from wrapping below 0.
    wrapped = wrapped || h > 0.5f;
    dimmest = std::min(dimmest, v);
  }
  EXPECT_TRUE(wrapped);
  EXPECT_LT(dimmest, 0.85f);
}

TEST_F(PropertyFilterTest, JitterScaleShrinksByAtMostItsFactor) {
  PaintingFilterJitterScale jitter;
  jitter.ScaleMin = 0.8f;
  PaintingPoint& p = AddPoint({0, 0});
  float smallest = 1;
  for (int i = 0; i < 300; ++i) {
    // The jitter multiplies the scale the point already has, so without this reset the shrinking
    // would compound from round to round.
    p.Scale = 2;
    jitter.Apply(context);
    EXPECT_GE(p.Scale, 2 * 0.8f - 1e-5);
    EXPECT_LE(p.Scale, 2 + 1e-5);
    // Dividing by the start scale of 2 recovers the factor that was drawn, which lies between 0.8
    // and 1.
    smallest = std::min(smallest, p.Scale / 2);
  }
  EXPECT_LT(smallest, 0.85f) << "jitter never shrank the point";
}

TEST_F(PropertyFilterTest, ColourBindersCopyValuesNotObjects) {
  config.pointColor.SetColor({0, 0.5f, 1, 0.75f});
  canvas.background = {0.2f, 0.3f, 0.4f, 0};
  PaintingPoint& p = AddPoint({0, 0});
  PaintingFilterBindColorToLineConfig line;
  line.Apply(context);
  EXPECT_EQ(p.PointColor.Color(), Engine::Color(0, 0.5f, 1, 0.75f));
  // Changing the line's colour after the binder ran shows that the point holds its own copy.
  config.pointColor.SetR(1);
  EXPECT_EQ(p.PointColor.R(), 0);
  PaintingFilterBindColorToDefaultCanvasColor bg;
  bg.Apply(context);
  EXPECT_EQ(p.PointColor.Color(), Engine::Color(0.2f, 0.3f, 0.4f, 0));
  // The value is the largest channel of the background, 0.4, so binding keeps HSV in step with
  // RGB. The background's alpha of 0 is taken over as well.
  EXPECT_FLOAT_EQ(p.PointColor.V(), 0.4f);
  PaintingFilterBindColorToSetColor set;
  set.m_colour.SetColor({1, 0, 0, 1});
  set.Apply(context);
  EXPECT_EQ(p.PointColor.Color(), Engine::Color(1, 0, 0, 1));
  PaintingFilterBindScaleToLineConfig scale;
  config.scale = 4;
  scale.Apply(context);
  EXPECT_EQ(p.Scale, 4);
}

TEST_F(PropertyFilterTest, ClippingMaskOffsetStartsRandomAndDrifts) {
  PaintingFilterRandomClippingMaskOnBegining f;
  ASSERT_TRUE(context.IsFirstPointInLine);
  f.Apply(context);
  Engine::Vector2 start = context.ClippingMaskOffset;
  EXPECT_GE(start.x, 0);
  EXPECT_LE(start.x, 100);
  context.AddPoint({5, 0}, false, 0.1f);
  // Frames run before the second Apply, and none between it and the check, so the filter and the
  // expected drift use the same DeltaTime. Only y drifts; x keeps its random start.
  Frames(2);
  f.Apply(context);
  EXPECT_EQ(context.ClippingMaskOffset.x, start.x);
  EXPECT_NEAR(context.ClippingMaskOffset.y, start.y + Engine::Time::DeltaTime() * 0.01f, 1e-6);
}

TEST_F(PropertyFilterTest, MaterialNodesReadThePointsMaterial) {
  Engine::Material material(nullptr);
  Engine::Texture2D texture(64, 32);
  material.SetMainTexture(&texture);
  PaintingPoint& with = AddPoint({0, 0});
  with.Material = &material;
  PaintingPoint& without = AddPoint({1, 0});
  // An unusual size makes it visible if the filter writes to a point that has no material.
  without.Size = {7, 7};

  PaintingFilterBindSizeToSourceTexture size;
  size.Apply(context);
  EXPECT_EQ(with.Size, Engine::Vector2(64, 32));
  EXPECT_EQ(without.Size, Engine::Vector2(7, 7)) << "no material: left alone";

  PaintingFilterRandomTileTexOffsetOnBegining tile;
  ASSERT_TRUE(context.IsFirstPointInLine);
  tile.Apply(context);
  Engine::Vector2 first = material.GetTextureOffset("_TileTex");
  // The offset is written to the material and not to the point, so points sharing a material would
  // share it.
  EXPECT_NE(first, Engine::Vector2());
  EXPECT_LE(first.x, 100);
  context.AddPoint({5, 0}, false, 0.1f);  // a later pass changes nothing
  tile.Apply(context);
  EXPECT_EQ(material.GetTextureOffset("_TileTex"), first);
}

}  // namespace
}  // namespace Marrowfen::Testing
