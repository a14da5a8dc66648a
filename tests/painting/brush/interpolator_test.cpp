// The interpolators: spacing solutions, Catmull-Rom weights, and whole
// strokes through graphs loaded from brush JSON with a recording renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "tests/painting/brush/brush_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;
using Tools::Filters::Interpolators::PaintingFilterLinearInterpolator;
using Tools::Filters::Interpolators::PaintingFilterSplineInterpolator;
using S = PaintingPointStatus;

// A linear or spline graph: dedupe -> [status] -> interpolator -> recorder.
std::string Graph(const std::string& interpolator, float spacing, bool withStatus) {
  // The fragment carries its own trailing comma because it is inserted between two nodes; left
  // empty, the list is still valid JSON. The dedupe node's NextFilter must follow the same choice,
  // or the status node would never be reached.
  std::string status = withStatus ? R"({"Id": "status", "Type": "PaintingFilterSetLastBasePointStatus", "NextFilter": "interp"},)"
                                  : "";
  return R"({"Filters": [
    {"Id": "dedupe", "Type": "PaintingFilterRemoveDuplicateLastInputPositions", "NextFilter": ")" +
         std::string(withStatus ? "status" : "interp") + R"("},
    )" + status + R"(
    {"Id": "interp", "Type": ")" + interpolator + R"(", "NextFilter": "rec",
     "Spacing": {"PropertyType": "Fixed", "Value": )" + std::to_string(spacing) + R"(}},
    {"Id": "rec", "Type": "PaintingFilterRenderSwatchWithCB"}],
    "StartFilter": "dedupe", "BaseSize": [10, 10]})";
}

// A circle of radius distance around p is cut with the segment from (0, 0) to (10, 0). The first
// result is the place of the cut as a fraction of the segment, the second the spacing as such a
// fraction: 3 / 10 = 0.3. For p = (-1, 0) the cuts lie at x = -4 and x = 2, and the one on the
// segment gives 0.2. For p = (20, 0) they lie at 17 and 23, both past the end.
TEST(GetFirstPointAndStepTest, SolvesTheCircleAgainstTheSegment) {
  struct Case {
    float distance;
    Engine::Vector2 p;
    bool found;
    float first, step;
  } cases[] = {
      {3, {0, 0}, true, 0.3f, 0.3f},
      {3, {-1, 0}, true, 0.2f, 0.3f},  // near solution -4 rejected, far one 2
      {3, {0, 5}, false, 0, 0},        // the circle misses the line
      {3, {5, 3}, true, 0.5f, 0.3f},   // touching: one solution
      {3, {20, 0}, false, 0, 0},       // both solutions beyond the end
  };
  for (auto& k : cases) {
    // Preset to -1 so that the zeros expected for a miss must have been written by the function.
    float first = -1, step = -1;
    bool found = PaintingFilterLinearInterpolator::GetFirstPointAndStep(k.distance, k.p, {0, 0}, {10, 0}, first, step);
    EXPECT_EQ(found, k.found) << k.p;
    EXPECT_NEAR(first, k.first, 1e-5) << k.p;
    EXPECT_NEAR(step, k.step, 1e-5) << k.p;
  }
  float first, step;
  // The step is the spacing divided by the segment's length, which has no value for length 0.
  EXPECT_FALSE(PaintingFilterLinearInterpolator::GetFirstPointAndStep(3, {0, 0}, {4, 4}, {4, 4}, first, step))
      << "a segment of length 0 gives no result";
}

TEST(GetInterpolatedPointsTest, SpacesPointsEvenlyAndAcrossCorners) {
  // An L-shaped path of two segments, each 10 long, so that the spacing of 3 has to be carried
  // around a corner.
  PointList chain;
  for (Engine::Vector2 p : {Engine::Vector2(0, 0), Engine::Vector2(10, 0), Engine::Vector2(10, 10)}) {
    PointNode* n = PointPool::Get();
    n->Value().Position = p;
    n->Value().Status = S::ReadyToApply;
    n->Value().Scale = p.x / 10;  // numeric fields interpolate
    chain.AddLast(n);
  }
  PaintingPoint start;
  const auto& out = PaintingFilterLinearInterpolator::GetInterpolatedPoints(3, start, chain.First());
  std::vector<Engine::Vector2> got;
  for (auto* n : out) got.push_back(n->Value().Position);
  ASSERT_GE(got.size(), 6u);
  // The first result lies one spacing from the start; the start itself isn't returned.
  EXPECT_EQ(got[0], Engine::Vector2(3, 0));
  EXPECT_EQ(got[1], Engine::Vector2(6, 0));
  EXPECT_EQ(got[2], Engine::Vector2(9, 0));
  // Scale runs from 0 to 1 over the first segment, so at x = 6 it is 0.6.
  EXPECT_NEAR(out[1]->Value().Scale, 0.6f, 1e-6);
  EXPECT_EQ(out[0]->Value().Status, S::ReadyToApply);
  for (std::size_t i = 1; i < got.size(); ++i)
    EXPECT_NEAR(Engine::Vector2::Distance(got[i - 1], got[i]), 3, 1e-4) << "straight-line spacing at " << i;
  // The last point before the corner is (9, 0). At x = 10 a straight distance of 3 needs y =
  // sqrt(9 - 1), about 2.83; measured along the path it would have been 2.
  EXPECT_EQ(got[3].x, 10) << "across the corner, on the second segment";
  // The returned nodes belong to the caller, who has to give them back to the pool.
  for (auto* n : out) PointPool::Release(n);
  EXPECT_TRUE(PaintingFilterLinearInterpolator::GetInterpolatedPoints(0, start, chain.First()).empty());
  EXPECT_TRUE(PaintingFilterLinearInterpolator::GetInterpolatedPoints(3, start, nullptr).empty());
}

TEST(CatmullRomTest, WeightsPassThroughTheInnerControlsAndKeepLinesEven) {
  float w[4];
  // At t = 0 all the weight is on the second control and at t = 1 on the third, so a curve piece
  // runs between the middle two and neighbouring pieces join.
  PaintingFilterSplineInterpolator::Weights(0, w[0], w[1], w[2], w[3]);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 1, 0, 0}));
  PaintingFilterSplineInterpolator::Weights(1, w[0], w[1], w[2], w[3]);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 0, 1, 0}));
  for (float t : {0.25f, 0.5f, 0.75f}) {
    PaintingFilterSplineInterpolator::Weights(t, w[0], w[1], w[2], w[3]);
    // Weights that add up to 1 make the curve move along with its controls. At t = 0.5 they are
    // -0.0625, 0.5625, 0.5625 and -0.0625, and the line check below gives 0.5625 + 1.125 - 0.1875
    // = 1.5.
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1, 1e-6);
    // Controls 0, 1, 2, 3 on a line: the curve is the straight segment 1 + t.
    EXPECT_NEAR(w[1] + 2 * w[2] + 3 * w[3], 1 + t, 1e-6);
  }
}

// Whole strokes use the engine's test setup, which the pure calculations above do without.
class StrokeTest : public EngineTest {};

TEST_F(StrokeTest, LinearStampsFirstPointThenEverySpacingFromTheLastStamp) {
  Line line(LoadBrushText(Graph("PaintingFilterLinearInterpolator", 10, true)));
  ASSERT_TRUE(line.keep);
  auto* rec = Recorder(*line.keep);
  line.Add({0, 0});
  ASSERT_EQ(rec->stamps.size(), 1u) << "first input stamped in the first pass";
  EXPECT_EQ(rec->stamps[0].position, Engine::Vector2(0, 0));
  line.Add({4, 0});
  line.Add({8, 0});
  EXPECT_EQ(rec->stamps.size(), 1u) << "still within spacing of the last stamp";
  line.Add({8, 6});  // 10 from the stamp in a straight line, not along the path
  ASSERT_EQ(rec->stamps.size(), 2u);
  EXPECT_NEAR(rec->stamps[1].position.x, 8, 1e-4);
  EXPECT_NEAR(rec->stamps[1].position.y, 6, 1e-4);
  // From the stamp at (8, 6) to the end is 30 units, which gives stamps at x = 18, 28 and 38: 2 +
  // 3 = 5.
  line.Add({38, 6}, true);
  ASSERT_EQ(rec->stamps.size(), 5u);
  EXPECT_NEAR(rec->stamps.back().position.x, 38, 1e-3);
  // A pass trims both lists. At most one stamp stays, as the origin for the next spacing, and one
  // base point, as the start of the next segment.
  EXPECT_LE(line.context.Points().Count(), 1u);
  EXPECT_EQ(line.context.BasePoints().Count(), 1u);
}

TEST_F(StrokeTest, LinearTapBeforeTheFirstPassStampsItsStart) {
  Line line(LoadBrushText(Graph("PaintingFilterLinearInterpolator", 10, true)));
  auto* rec = Recorder(*line.keep);
  // Added without a pass, so the first pass meets the start and the end of the stroke together and
  // must still stamp the start.
  line.Add({0, 0}, false, 0.016f, false);
  line.Add({25, 0}, true, 0.016f, true);
  std::vector<float> xs;
  for (auto& s : rec->stamps) xs.push_back(s.position.x);
  // The end at 25 is only 5 from the stamp at 20, so it gets no stamp of its own.
  EXPECT_EQ(xs, (std::vector<float>{0, 10, 20}));
}

TEST_F(StrokeTest, LinearWithZeroSpacingLogsAndTrims) {
  Line line(LoadBrushText(Graph("PaintingFilterLinearInterpolator", 0, true)));
  Engine::LogCapture log;
  line.Add({0, 0});
  line.Add({50, 0});
  // One error for each of the two passes. Base points are still trimmed, so an unusable spacing
  // doesn't make the list grow with the stroke.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Spacing must be greater than 0 (setup on canvas)"), 2);
  EXPECT_TRUE(Recorder(*line.keep)->stamps.empty());
  EXPECT_EQ(line.context.BasePoints().Count(), 1u);
}

TEST_F(StrokeTest, SplinePassesFollowTheWindowTable) {
  Line line(LoadBrushText(Graph("PaintingFilterSplineInterpolator", 2, false)));
  auto* rec = Recorder(*line.keep);
  // A spline piece depends on the point after it as well, so the piece up to the newest input
  // stays provisional until another input arrives. Each pass below therefore stamps one piece
  // behind the input and shows the rest as previews.
  const Engine::Vector2 b[] = {{0, 0}, {30, 0}, {60, 20}, {90, 20}, {120, 0}};

  line.Add(b[0]);
  EXPECT_TRUE(rec->stamps.empty());
  ASSERT_EQ(rec->previews.size(), 1u) << "clone of b0, preview only";
  // Previews are taken out of the list again by the end of the pass, while the base point stays to
  // shape the coming curve.
  EXPECT_EQ(line.context.Points().Count(), 0u);
  EXPECT_EQ(line.context.BasePoints().Count(), 1u);

  line.Add(b[1]);
  EXPECT_TRUE(rec->stamps.empty()) << "b0 -> b1 all provisional";
  // The piece is 30 units long at a spacing of 2, so about 15 previews are expected.
  EXPECT_GT(rec->previews.size(), 10u);
  EXPECT_EQ(line.context.Points().Count(), 0u);
  EXPECT_EQ(line.context.BasePoints().Count(), 2u);

  line.Add(b[2]);
  ASSERT_FALSE(rec->stamps.empty()) << "the curve b0 -> b1 is settled";
  EXPECT_EQ(rec->stamps.front().position, b[0]);
  // The last stamp may fall short of the piece's end by up to one spacing of 2; the tolerance adds
  // a little to that.
  EXPECT_NEAR(rec->stamps.back().position.x, 30, 2.5f);
  EXPECT_EQ(line.context.Points().Count(), 1u) << "only the newest stamp stays";
  EXPECT_EQ(line.context.Points().First()->Value().Status, S::CopiedToCanvas);
  EXPECT_EQ(line.context.BasePoints().Count(), 3u);

  std::size_t before = rec->stamps.size();
  line.Add(b[3]);
  EXPECT_GT(rec->stamps.size(), before);
  EXPECT_NEAR(rec->stamps.back().position.x, 60, 2.5f);
  // The window has reached its full size: b3 comes in, b0 drops out and b1 is now the oldest.
  EXPECT_EQ(line.context.BasePoints().Count(), 3u);
  EXPECT_EQ(line.context.BasePoints().First()->Value().Position, b[1]);

  // The last input has no successor to wait for, so this pass settles both open pieces, from b2 at
  // x = 60 to b4 at x = 120, and leaves no previews.
  line.Add(b[4], true);
  EXPECT_TRUE(rec->previews.empty());
  EXPECT_NEAR(rec->stamps.back().position.x, 120, 2.5f);
  // Pairs that straddle two passes count too, which is what the stamp kept from the previous pass
  // is for.
  for (std::size_t i = 1; i < rec->stamps.size(); ++i)
    EXPECT_NEAR(Engine::Vector2::Distance(rec->stamps[i - 1].position, rec->stamps[i].position), 2, 1e-2)
        << "even spacing across passes at " << i;
}

TEST_F(StrokeTest, SplineTapAtOnePositionStampsOnce) {
  Line line(LoadBrushText(Graph("PaintingFilterSplineInterpolator", 2, false)));
  auto* rec = Recorder(*line.keep);
  // Going to the context directly leaves out the pass that Line::Add runs by default, so both
  // points wait for the single one below.
  line.context.AddPoint({7, 7}, false, 0.01f);
  line.context.AddPoint({7.5f, 7}, true, 0.02f);  // moved less than a third of a unit
  line.context.ApplyFilters();
  ASSERT_EQ(rec->stamps.size(), 1u);
  EXPECT_EQ(rec->stamps[0].position, Engine::Vector2(7, 7));
}

TEST_F(StrokeTest, LongStrokeStopsGrowingThePoolAfterWarmUp) {
  for (const char* interpolator : {"PaintingFilterSplineInterpolator", "PaintingFilterLinearInterpolator"}) {
    Line line(LoadBrushText(Graph(interpolator, 3, true)));
    auto* rec = Recorder(*line.keep);
    std::size_t createdAfterWarmUp = 0;
    for (int i = 0; i < 100000; ++i) {
      // A step of 0.02 moves the pen by roughly one unit around a closed loop, so at a spacing of
      // 3 about every third input yields a stamp.
      float t = i * 0.02f;
      line.Add({50 * std::cos(t) + 2 * std::sin(7 * t), 40 * std::sin(t)}, i == 99999);
      // After 1000 inputs the pool should hold all the nodes a stroke needs. The remaining 99,000
      // may only reuse them, so a node that isn't released shows up as a higher count at the end.
      if (i == 1000) createdAfterWarmUp = PointPool::CreatedCount();
      // The limit holds for both lists together. Leaving the loop at the first excess avoids one
      // failure per remaining input.
      if (line.context.Points().Count() + line.context.BasePoints().Count() > 8) {
        ADD_FAILURE() << interpolator << ": the lists grow at input point " << i;
        break;
      }
    }
    EXPECT_EQ(PointPool::CreatedCount(), createdAfterWarmUp) << interpolator;
    EXPECT_GT(rec->stamps.size(), 25000u) << interpolator;
  }
}

// No input makes one pass unbounded: a segment across a huge distance, at
// a spacing whose step no longer moves t near the segment's end, or to a
// point at infinity, is stamped at most the cap's number of times and
// still reaches the segment's end.
TEST_F(StrokeTest, OneSegmentMakesAtMostTheCapOfPointsWhateverItsInput) {
  // Without a cap the first case alone would need 60000 * sqrt(2) / 0.25, about 339,000 stamps,
  // and the second around 1e13. A false reachesTheEnd means that the end isn't checked, not that
  // it must be missed.
  struct Case {
    const char* interpolator;
    float spacing;
    Engine::Vector2 to;
    bool reachesTheEnd;
  } cases[] = {
      {"PaintingFilterLinearInterpolator", 0.25f, {60000, 60000}, true},
      {"PaintingFilterLinearInterpolator", 1e-6f, {1e7f, 0}, true},  // t + step == t long before t = 1
      {"PaintingFilterLinearInterpolator", 1, {std::numeric_limits<float>::infinity(), 0}, false},
      {"PaintingFilterSplineInterpolator", 0.25f, {60000, 60000}, false},
      {"PaintingFilterSplineInterpolator", 1e-6f, {1e7f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.interpolator) + " to " + std::to_string(c.to.x));
    Line line(LoadBrushText(Graph(c.interpolator, c.spacing, true)));
    auto* rec = Recorder(*line.keep);
    line.Add({0, 0});
    line.Add(c.to);
    line.Add({0, 0}, true);
    // Three passes; the spline's two segments and the linear one's two each
    // stay inside the cap.
    EXPECT_LE(rec->stamps.size(), 3 * PaintingFilterLinearInterpolator::c_maxPoints);
    if (c.reachesTheEnd) {
      // The stroke returns to the origin, so the stamp furthest along x has to be searched for;
      // the last one lies on the way back.
      const auto far = std::max_element(rec->stamps.begin(), rec->stamps.end(),
                                        [](const auto& a, const auto& b) { return a.position.x < b.position.x; });
      // On an empty list max_element returns end, which must not be dereferenced below.
      ASSERT_NE(far, rec->stamps.end());
      EXPECT_GT(far->position.x, c.to.x * 0.99f) << "the stamps stop short of the segment's end";
    }
  }
}

TEST_F(StrokeTest, TwoOpenLinesOnOneNodeAssetDoNotDisturbEachOther) {
  // One brush serves both lines, so whatever a line needs between passes has to be kept in its
  // context and not in the shared nodes.
  auto brush = LoadBrushText(Graph("PaintingFilterSplineInterpolator", 2, false));
  // Each line alone, then both interleaved on the same brush: same stamps.
  auto draw = [](Line& line, int i) {
    line.Add({float(i * 20), i % 2 ? 10.0f : 0.0f}, i == 5);
  };
  std::vector<Engine::Vector2> alone[2];
  for (int l = 0; l < 2; ++l) {
    // A brush of its own for each reference line, so its recorder starts empty and holds that
    // line's stamps alone.
    auto fresh = LoadBrushText(Graph("PaintingFilterSplineInterpolator", 2, false));
    Line line(fresh);
    // The second line starts three steps further on, so the two never draw the same point at the
    // same moment and mixed-up state would show.
    for (int i = 0; i <= 5; ++i) draw(line, i + l * 3);
    for (auto& s : Recorder(*fresh)->stamps) alone[l].push_back(s.position);
  }
  Line a(brush), b(brush);
  auto* rec = Recorder(*brush);
  std::vector<Engine::Vector2> got[2];
  for (int i = 0; i <= 5; ++i) {
    // The shared recorder puts the stamps of both lines into one list. Noting its size before each
    // draw tells which of them that draw added.
    std::size_t n = rec->stamps.size();
    draw(a, i);
    for (std::size_t k = n; k < rec->stamps.size(); ++k) got[0].push_back(rec->stamps[k].position);
    n = rec->stamps.size();
    draw(b, i + 3);
    for (std::size_t k = n; k < rec->stamps.size(); ++k) got[1].push_back(rec->stamps[k].position);
  }
  // Compared exactly, without a tolerance: the other line must not alter the result even by
  // rounding.
  EXPECT_EQ(got[0], alone[0]);
  EXPECT_EQ(got[1], alone[1]);
}

}  // namespace
}  // namespace Marrowfen::Testing
