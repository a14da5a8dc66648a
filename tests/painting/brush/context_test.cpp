// The brush context: input points, velocity, list operations and the pool.
#include <gtest/gtest.h>

#include "tests/painting/brush/brush_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;
using S = PaintingPointStatus;

class BrushContextTest : public EngineTest {
 protected:
  FakeCanvas canvas;
  PaintingLineConfig config;
  PaintingBrush brush;
  // Holds the address of the config, whose brush is filled in later by SetUp. That must happen
  // before the first AddPoint, as input points take their size from the brush.
  PaintingBrushContext context{&canvas, &config};

  void SetUp() override {
    EngineTest::SetUp();
    brush.BaseSize = {30, 20};
    config.brush = &brush;
    // The line starts at time 10 and not 0, so a test can tell a point's time within the line from
    // the absolute time passed in.
    context.ResetBrushContext(10);
  }
  // Bypasses AddPoint on purpose: nodes come from the pool with just a status, so no id, time or
  // line flag changes. It serves either list.
  void AddPoints(PointList& list, std::initializer_list<S> statuses) {
    for (S s : statuses) {
      PointNode* n = PaintingBrushContext::GetPointNode();
      n->Value().Status = s;
      list.AddLast(n);
    }
  }
  static std::vector<S> Statuses(const PointList& list) {
    std::vector<S> out;
    for (auto* n = list.First(); n; n = n->Next()) out.push_back(n->Value().Status);
    return out;
  }
};

TEST_F(BrushContextTest, InputPointsCarryIdsTimesSizesAndFlags) {
  context.AddPoint({1, 2}, false, 10.5f);
  EXPECT_TRUE(context.IsFirstPointInLine);
  context.AddPoint({3, 2}, true, 10.75f);
  EXPECT_FALSE(context.IsFirstPointInLine);
  EXPECT_TRUE(context.IsLastPointInLine);
  const PaintingPoint& b = context.BasePoints().Last()->Value();
  EXPECT_TRUE(b.IsBasePoint);
  EXPECT_EQ(b.BasePointId(), 1);
  // Time is counted from the reset: 10.75 - 10 = 0.75. Ids count from 0, which is why the second
  // input has id 1 above.
  EXPECT_FLOAT_EQ(b.Time, 0.75f);
  EXPECT_EQ(b.Size, Engine::Vector2(30, 20));
  EXPECT_EQ(b.Scale, 1);
  EXPECT_EQ(b.Status, S::NotSet);
}

TEST_F(BrushContextTest, VelocityUsesTheClampedTimeStep) {
  struct Case {
    // The step is capped at 0.05 s before dividing. For the second row 10 / 0.05 = 200, where the
    // raw step of 0.2 would give 50. The third row sits right on the cap, and 5 / 0.05 = 100
    // either way.
    float dt, distance, velocity;
  } cases[] = {
      {0.01f, 10, 1000},  // plain speed
      {0.2f, 10, 200},    // a long frame counts as 0.05 s
      {0.05f, 5, 100},
  };
  for (auto& k : cases) {
    context.ResetBrushContext(0);
    context.AddPoint({0, 0}, false, 1);
    EXPECT_EQ(context.BasePoints().Last()->Value().Velocity, 0) << "first point of a line";
    context.AddPoint({k.distance, 0}, false, 1 + k.dt);
    // The tolerance is a thousandth of the expected speed, since 1 + dt is rounded to a float and
    // the error grows with the speed.
    EXPECT_NEAR(context.BasePoints().Last()->Value().Velocity, k.velocity, k.velocity * 1e-3) << k.dt;
  }
}

TEST_F(BrushContextTest, ZeroOrNegativeTimeStepKeepsThePreviousSpeed) {
  context.AddPoint({0, 0}, false, 10);
  context.AddPoint({10, 0}, false, 10.01f);  // 1000 units/s
  // Dividing 10 units by a step of 0 would give infinity, so the speed of the previous point is
  // carried over.
  context.AddPoint({20, 0}, false, 10.01f);  // same instant: speed unknown
  float v = context.BasePoints().Last()->Value().Velocity;
  EXPECT_NEAR(v, 1000, 1);
  // A step of -0.01 s would turn the speed negative; it is treated like a step of 0.
  context.AddPoint({30, 0}, false, 10.0f);  // time going back
  EXPECT_NEAR(context.BasePoints().Last()->Value().Velocity, 1000, 1);
  // Here the distance is 0 as well, and standing still wins over carrying the speed on.
  context.AddPoint({30, 0}, false, 10.0f);  // same instant, no movement
  EXPECT_EQ(context.BasePoints().Last()->Value().Velocity, 0);
}

TEST_F(BrushContextTest, FirstPointUvIsRelativeToTheCanvas) {
  canvas.pos = {100, 50};
  // The expected values imply a canvas 1000 wide and 800 high, centred on its position. For the
  // second row, (-400, -350) minus (100, 50) is (-500, -400), which is half the size to the left
  // and below, hence uv (0, 0).
  struct Case {
    Engine::Vector2 world, uv;
  } cases[] = {{{100, 50}, {0.5f, 0.5f}}, {{-400, -350}, {0, 0}}, {{600, 450}, {1, 1}}};
  for (auto& k : cases) {
    context.ResetBrushContext(0);
    context.AddPoint(k.world, false, 0);
    context.AddPoint(k.world + Engine::Vector2(5, 5), false, 0.1f);  // later points do not move it
    EXPECT_EQ(context.FirstPointUVPosition, k.uv) << k.world;
  }
}

TEST_F(BrushContextTest, ForEachUncopiedVisitsTheNewestUnstampedPointsOfPointsFirst) {
  AddPoints(context.Points(), {S::CopiedToCanvas, S::ReadyToApply, S::Temporary});
  AddPoints(context.BasePoints(), {S::NotSet, S::NotSet});
  int i = 0;
  // Numbers the base points 1 and 2. They share one status, so the rotation is the only thing that
  // shows the order in which they are visited.
  for (auto* n = context.BasePoints().First(); n; n = n->Next()) n->Value().Rotation = float(++i);
  std::vector<std::pair<S, float>> seen;
  // The value 3 works as a mask that selects both lists in one call.
  context.ForEachUncopiedToCanvasPoint(static_cast<PaintingPointType>(3),
                                       [&](PaintingPoint& p) { seen.push_back({p.Status, p.Rotation}); });
  // Points comes before BasePoints, and each list is walked from its newest entry back. The
  // CopiedToCanvas point does not appear.
  std::vector<std::pair<S, float>> want{{S::Temporary, 0}, {S::ReadyToApply, 0}, {S::NotSet, 2}, {S::NotSet, 1}};
  EXPECT_EQ(seen, want);
  seen.clear();
  context.ForEachUncopiedToCanvasPoint(PaintingPointType::BasePoint,
                                       [&](PaintingPoint& p) { seen.push_back({p.Status, p.Rotation}); });
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(BrushContextTest, TrimmingKeepsTheRightRuns) {
  struct Case {
    // The two calls run one after the other on the same list, so afterTemp builds on afterApplied.
    // Stamped points are cut from the head down to one, and temporary ones from the tail. A
    // Temporary with a ReadyToApply behind it is not at the tail and stays.
    std::vector<S> before, afterApplied, afterTemp;
  } cases[] = {
      {{S::CopiedToCanvas, S::CopiedToCanvas, S::CopiedToCanvas, S::ReadyToApply},
       {S::CopiedToCanvas, S::ReadyToApply},
       {S::CopiedToCanvas, S::ReadyToApply}},
      {{S::CopiedToCanvas}, {S::CopiedToCanvas}, {S::CopiedToCanvas}},
      {{S::CopiedToCanvas, S::ReadyToApply, S::Temporary, S::Temporary, S::Temporary},
       {S::CopiedToCanvas, S::ReadyToApply, S::Temporary, S::Temporary, S::Temporary},
       {S::CopiedToCanvas, S::ReadyToApply}},
      {{S::Temporary, S::ReadyToApply}, {S::Temporary, S::ReadyToApply}, {S::Temporary, S::ReadyToApply}},
  };
  for (auto& k : cases) {
    context.ResetBrushContext(0);
    for (S s : k.before) AddPoints(context.Points(), {s});
    context.RemoveAllAppliedToCanvasPointsExceptLast();
    EXPECT_EQ(Statuses(context.Points()), k.afterApplied);
    context.RemoveAllTempPoints();
    EXPECT_EQ(Statuses(context.Points()), k.afterTemp);
  }
}

TEST_F(BrushContextTest, RemoveAllBasePointsExceptLastKeepsTheNewest) {
  for (int i = 0; i < 5; ++i) context.AddPoint({float(i), 0}, false, float(i));
  // The argument is the number to keep: of ids 0 to 4, the newest three are 2, 3 and 4.
  context.RemoveAllBasePointsExceptLast(3);
  ASSERT_EQ(context.BasePoints().Count(), 3u);
  EXPECT_EQ(context.BasePoints().First()->Value().BasePointId(), 2);
  EXPECT_EQ(context.BasePoints().Last()->Value().BasePointId(), 4);
}

TEST_F(BrushContextTest, RemovingFromEmptyListsWarnsOnlyForTheLastNode) {
  Engine::LogCapture log;
  // Taken before the calls, because a removal that finds nothing must not put anything into the
  // pool either.
  std::size_t pooled = PointPool::Count();
  context.RemoveLastNodePointAndReturnToPull();
  context.RemoveLastBaseNodePointAndReturnToPull();
  context.RemoveFirstNodePointAndReturnToPull();
  context.RemoveFirstBaseNodePointAndReturnToPull();
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "points list is empty"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "base points list is empty"), 1);
  // Each of the two removals from the end accounts for one warning, so a total of 2 means that
  // those from the front stayed silent.
  EXPECT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(PointPool::Count(), pooled);
}

TEST_F(BrushContextTest, DistanceTestNeedsTwoPointsInBothLists) {
  context.AddPoint({0, 0}, false, 0);
  context.AddPoint({1, 0}, false, 0.1f);
  EXPECT_FALSE(context.IsDistanceBetweenLastTwoBasePointLessThan(5)) << "Points is empty";
  // Both lists now hold two points, so the distance of 1 between the base points finally counts.
  AddPoints(context.Points(), {S::ReadyToApply, S::Temporary});
  EXPECT_TRUE(context.IsDistanceBetweenLastTwoBasePointLessThan(5));
  EXPECT_FALSE(context.IsDistanceBetweenLastTwoBasePointLessThan(1)) << "strictly less";
  EXPECT_TRUE(context.RemoveLastBasePointIfDistanceToPreviousBasePointLessThan(5));
  // The distance is taken from the base points, but the point that goes is the last one in Points.
  // Both base points remain.
  EXPECT_EQ(context.Points().Count(), 1u);
  EXPECT_EQ(context.BasePoints().Count(), 2u);
}

TEST_F(BrushContextTest, ASecondLineReusesTheNodesTheFirstReturned) {
  context.AddPoint({1, 1}, false, 0);
  context.AddPoint({2, 2}, false, 0.1f);
  PointNode* clone = context.GetLastBasePointNormalClone();
  // Status and colour are made to differ from a fresh point, so a node that went back to the pool
  // without being cleared could be noticed.
  clone->Value().Status = S::CopiedToCanvas;
  clone->Value().PointColor.SetColor({1, 0, 0, 0.5f});
  context.Points().AddLast(clone);
  context.ResetBrushContext(1);  // the line ended: every node back to the pool

  // The reset gave back at least three nodes, the two inputs and the clone. That covers the three
  // inputs of the second line, so the number created must not rise.
  std::size_t created = PointPool::CreatedCount();
  PaintingBrushContext second(&canvas, &config);
  second.ResetBrushContext(2);
  for (int i = 0; i < 3; ++i) second.AddPoint({5, 5}, false, 2);
  EXPECT_EQ(PointPool::CreatedCount(), created) << "no new nodes while the pool holds some";
  PointNode* reused = PaintingBrushContext::GetPointNode();
  EXPECT_EQ(reused->Value().Status, S::NotSet);
  EXPECT_EQ(reused->Value().PointColor.Color(), Engine::Color(1, 1, 1, 1));
  EXPECT_FALSE(reused->Value().IsBasePoint);
  // This node never joined a list, so no reset would collect it and it has to be handed back
  // directly.
  PaintingBrushContext::ReturnToPool(reused);
}

TEST_F(BrushContextTest, LineWithoutStartFilterWarnsInsteadOfCrashing) {
  Engine::LogCapture log;
  // Without a point the context would be empty, which is a different warning. The brush is set but
  // has no StartFilter, and that is the case wanted here.
  context.AddPoint({0, 0}, false, 0);
  context.ApplyFilters();
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[PaintingBrushContext] Line has no brush with a start filter"), 1);
}

}  // namespace
}  // namespace Marrowfen::Testing
