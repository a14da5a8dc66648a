// The authored brushes in content/brushes, driven through a whole stroke
// with the recording node in the renderer's place.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/painting/brush/brush_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;

// Each test asserts line.keep before going on, since Recorder is given the dereferenced pointer to
// find the node that holds the stamps.
class ContentBrushTest : public EngineTest {
 protected:
  // A horizontal stroke with a bend, input every 25 units.
  static void Stroke(Line& line) {
    // Runs flat from (0, 0) to (150, 0), then climbs at 45 degrees to (300, 150), which makes
    // about 362 units in all. Only the thirteenth input is flagged as the last one.
    for (int i = 0; i <= 12; ++i) line.Add({i * 25.0f, i > 6 ? (i - 6) * 25.0f : 0.0f}, i == 12);
  }
};

TEST_F(ContentBrushTest, MarkerStampsTheLineColourAtTheLineSpacing) {
  Line line(LoadContentBrush("marker.json"));
  ASSERT_TRUE(line.keep);
  line.config.spacing = 5;
  line.config.scale = 1.5f;
  line.config.pointColor.SetColor({0.1f, 0.6f, 0.2f, 1});
  Stroke(line);
  auto& stamps = Recorder(*line.keep)->stamps;
  // A path of 362 units at spacing 5 gives about 72 stamps. The lower bound mainly keeps the loop
  // below from passing on an empty or nearly empty recording.
  ASSERT_GT(stamps.size(), 50u);
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    EXPECT_EQ(stamps[i].color, Engine::Color(0.1f, 0.6f, 0.2f, 1));
    EXPECT_EQ(stamps[i].scale, 1.5f);
    EXPECT_EQ(stamps[i].size, Engine::Vector2(24, 24));
    if (i) {
      // Measured straight from stamp to stamp, so the spacing must hold across the bend as well as
      // along the straight parts.
      EXPECT_NEAR(Engine::Vector2::Distance(stamps[i - 1].position, stamps[i].position), 5, 1e-3);
    }
  }
}

TEST_F(ContentBrushTest, CrayonJittersScaleAndFollowsThePath) {
  Line line(LoadContentBrush("crayon.json"));
  ASSERT_TRUE(line.keep);
  line.config.spacing = 4;
  line.config.scale = 2;
  Stroke(line);
  auto& stamps = Recorder(*line.keep)->stamps;
  ASSERT_GT(stamps.size(), 50u);
  std::set<float> scales;
  // The first and the last stamp are left out because the checks need a neighbour on both sides.
  for (std::size_t i = 1; i + 1 < stamps.size(); ++i) {
    // With the line's scale at 2, the range of 1.6 to 2 means a jitter factor between 0.8 and 1.
    // The jitter may shrink a stamp but never enlarge it.
    EXPECT_GE(stamps[i].scale, 1.6f - 1e-5);
    EXPECT_LE(stamps[i].scale, 2 + 1e-5);
    scales.insert(stamps[i].scale);
    EXPECT_NEAR(Engine::Vector2::Distance(stamps[i - 1].position, stamps[i].position), 4, 1e-2);
    // Aligned along the path, turned a quarter: the direction to the next stamp + 90.
    Engine::Vector2 d = stamps[i + 1].position - stamps[i].position;
    float along = std::atan2(d.y, d.x) * 57.29578f + 90;
    // The wide tolerance of 6 degrees leaves room for the bend, where the heading swings from 0 to
    // 45 degrees and the direction to the next stamp differs from the curve's own. The checks
    // after the loop use 1 degree well away from it.
    EXPECT_NEAR(stamps[i].rotation, along, 6) << i;
  }
  EXPECT_GT(scales.size(), 10u) << "scale is jittered";
  EXPECT_NEAR(stamps[2].rotation, 90, 1) << "heading right";
  EXPECT_NEAR(stamps[stamps.size() - 3].rotation, 135, 1) << "heading up and right";
}

TEST_F(ContentBrushTest, SparkleGlittersInTheChosenColourAlongADenseLine) {
  Line line(LoadContentBrush("sparkle.json"));
  ASSERT_TRUE(line.keep);
  line.config.scale = 1.5f;
  line.config.pointColor.SetColor({0.2f, 0.4f, 0.9f, 1});  // a blue of value 0.9
  const float hue = line.config.pointColor.H();
  Stroke(line);
  auto& stamps = Recorder(*line.keep)->stamps;
  // About 362 units at the 12 checked below come to just over 30 stamps, so this bound is tight. A
  // shorter stroke or a wider step in the brush would need a new number.
  ASSERT_GT(stamps.size(), 30u) << "dense enough to read as a line";
  std::set<int> hues, values, angles;
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    auto c = PaintingPointColor::White();
    c.SetColor(stamps[i].color);
    EXPECT_NEAR(c.H(), hue, 0.04f + 1e-3f) << "near the chosen hue";
    EXPECT_NEAR(c.V(), 0.9f, 0.9f * 0.2f + 1e-3f) << "near the chosen brightness";
    EXPECT_NEAR(c.S(), line.config.pointColor.S(), 1e-3f);
    // Values are sorted into whole-number buckets, so near-equal ones count once: hue by
    // thousandths, brightness by hundredths, rotation by 30 degrees. The hue window of 0.08 spans
    // about 80 buckets, of which more than 10 must be hit.
    hues.insert(int(c.H() * 1000));
    values.insert(int(c.V() * 100));
    angles.insert(int(stamps[i].rotation / 30));
    EXPECT_LE(stamps[i].offset.Magnitude(), 5 + 1e-3f);
    // The limits scale with the line: 0.45 to 0.9 times 1.5 is 0.675 to 1.35.
    EXPECT_GE(stamps[i].scale, 0.45f * 1.5f - 1e-5);
    EXPECT_LE(stamps[i].scale, 0.9f * 1.5f + 1e-5);
    if (i) {
      EXPECT_NEAR(Engine::Vector2::Distance(stamps[i - 1].position, stamps[i].position), 12, 1e-2);
    }
  }
  EXPECT_GT(hues.size(), 10u) << "the hue varies a little";
  EXPECT_GT(values.size(), 10u) << "and so does the brightness";
  EXPECT_GT(angles.size(), 3u);
}

TEST_F(ContentBrushTest, EveryBrushLeavesADotForATap) {
  // A tap: the down's pass, then the up at the same place (its own pass, as the canvas runs them).
  const struct {
    const char* file;
    float spread;  // how far a brush may scatter a stamp from the finger
  } brushes[] = {{"marker.json", 1e-3f}, {"crayon.json", 1e-3f}, {"sparkle.json", 5 + 1e-3f}};
  for (const auto& [file, spread] : brushes) {
    Line line(LoadContentBrush(file));
    ASSERT_TRUE(line.keep) << file;
    line.config.spacing = 4;
    line.Add({10, 10});
    line.Add({10, 10}, true);
    auto& stamps = Recorder(*line.keep)->stamps;
    // Exactly one stamp is wanted after both passes. None would mean that the tap was lost, and
    // two that the repeated position was stamped again.
    ASSERT_EQ(stamps.size(), 1u) << file;
    // The scatter is recorded apart from the position, so the two are added to get the spot where
    // the stamp lands.
    EXPECT_LE(Engine::Vector2::Distance(stamps[0].position + stamps[0].offset, {10, 10}), spread) << file;
  }
}

TEST_F(ContentBrushTest, CrayonStampsToTheEndWhenTheFingerRestsBeforeLifting) {
  Line line(LoadContentBrush("crayon.json"));
  ASSERT_TRUE(line.keep);
  line.config.spacing = 4;
  for (int i = 0; i <= 4; ++i) line.Add({i * 25.0f, 0});
  line.Add({100, 0});  // resting: a repeated position
  // This input repeats a position but also ends the line. If the pass stopped on it as a mere
  // duplicate, any stretch still held back as provisional would never be stamped.
  line.Add({100, 0}, true);  // and lifted there
  auto& stamps = Recorder(*line.keep)->stamps;
  ASSERT_FALSE(stamps.empty());
  // Stamps fall every 4 units, so the last one may stop up to one spacing short of 100. The bound
  // of 95.99 allows that and a little rounding.
  EXPECT_GT(stamps.back().position.x, 100 - 4.01f) << "the stroke reaches the lift";
}

}  // namespace
}  // namespace Marrowfen::Testing
