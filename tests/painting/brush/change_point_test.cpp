// The bookkeeping nodes, each run as a one-node graph over a prepared line.
#include <gtest/gtest.h>

#include "tests/painting/brush/brush_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;
using namespace Tools::Filters::ChangePoint;
using S = PaintingPointStatus;

// A test sees two results of each pass: what the node did to the lists, and whether it let the
// pass continue to the probe. The context lives on between Run calls, so lists and flags build up
// within a test until NewLine replaces it.
class ChangePointTest : public EngineTest {
 protected:
  // Declared before the context, which is built from the addresses of the canvas and the config.
  // Members are destroyed in reverse order, so the context goes first and its pointers stay valid
  // to the end.
  FakeCanvas canvas;
  PaintingLineConfig config;
  PaintingBrush brush;
  std::unique_ptr<PaintingBrushContext> context;
  // Set by a downstream node when the pass reached it.
  struct Probe : Filters::PaintingFilterWithNextNode {
    bool reached = false;
    bool FilterBody(PaintingBrushContext&) override { return reached = true; }
  } probe;

  void SetUp() override {
    EngineTest::SetUp();
    config.brush = &brush;
    NewLine();
  }
  // Starts the line at time 0 with a fresh context. Base points added afterwards get ids from 0
  // again.
  void NewLine() {
    context = std::make_unique<PaintingBrushContext>(&canvas, &config);
    context->ResetBrushContext(0);
  }
  // Runs `f` with the probe after it; true when the pass went on.
  bool Run(Filters::PaintingFilterWithNextNode& f) {
    // One probe serves the whole test, so a flag left over from an earlier pass would make a
    // stopped pass look as if it had gone on.
    probe.reached = false;
    f.NextFilter = &probe;
    f.Apply(*context);
    return probe.reached;
  }
  // Times run 0.02, 0.04 and so on, and start over with each call. No point is marked as the last
  // of the line.
  void Base(std::initializer_list<Engine::Vector2> positions) {
    float t = 0;
    for (auto p : positions) context->AddPoint(p, false, t += 0.02f);
  }
  // Fills Points, while Base fills BasePoints, so a test can set up the two lists independently.
  // Only the status is set; the rest is what the pool hands out.
  void PointsWith(std::initializer_list<S> statuses) {
    for (S s : statuses) {
      PointNode* n = PaintingBrushContext::GetPointNode();
      n->Value().Status = s;
      context->Points().AddLast(n);
    }
  }
  static std::vector<S> Statuses(const PointList& list) {
    std::vector<S> out;
    for (auto* n = list.First(); n; n = n->Next()) out.push_back(n->Value().Status);
    return out;
  }
};

TEST_F(ChangePointTest, RemoveDuplicateLastInputPositions) {
  // The gaps tried are about 0.000001 and 0.001, which brackets the tolerance between them. A
  // duplicate leaves one base point and stops the pass; a lone first input must go on, since it
  // has nothing to be compared with.
  struct Case {
    std::vector<Engine::Vector2> base;
    bool goesOn;
    std::size_t left;
  } cases[] = {
      {{{5, 5}}, true, 1},
      {{{5, 5}, {5.000001f, 5}}, false, 1},
      {{{5, 5}, {5.001f, 5}}, true, 2},
  };
  for (auto& k : cases) {
    NewLine();
    float t = 0;
    for (auto p : k.base) context->AddPoint(p, false, t += 0.02f);
    PaintingFilterRemoveDuplicateLastInputPositions f;
    EXPECT_EQ(Run(f), k.goesOn);
    EXPECT_EQ(context->BasePoints().Count(), k.left);
  }
}

TEST_F(ChangePointTest, IgnorePositionsCloseThanSpacing) {
  PaintingFilterIgnorePositionsCloseThanSpacing f;
  f.Spacing.Value = 10;
  Base({{0, 0}, {3, 0}});
  PointsWith({S::ReadyToApply});
  EXPECT_TRUE(Run(f)) << "fewer than two drawable points: never removes";
  // Now both lists hold two points, so the gap of 3 between the base points is measured against
  // the spacing of 10. The pass stops and the newest drawable point, this Temporary one, is
  // dropped.
  PointsWith({S::Temporary});
  EXPECT_FALSE(Run(f));
  EXPECT_EQ(Statuses(context->Points()), std::vector<S>{S::ReadyToApply});
  EXPECT_EQ(context->BasePoints().Count(), 2u) << "base points stay";

  NewLine();
  Base({{0, 0}, {10, 0}});
  PointsWith({S::ReadyToApply, S::Temporary});
  // The comparison is strict: 10 is not less than 10, so nothing is removed.
  EXPECT_TRUE(Run(f)) << "exactly the spacing apart goes on";
}

// All four runs share one context, so their order matters: each expectation rests on the base
// points and the status left by the steps before it.
TEST_F(ChangePointTest, DrawFirstPointFollowsTheLinesFirstInput) {
  PaintingFilterDrawFirstPoint f;
  Base({{0, 0}});
  Run(f);
  EXPECT_EQ(context->BasePoints().First()->Value().Status, S::Temporary);
  Base({{5, 0}});
  Run(f);
  EXPECT_EQ(context->BasePoints().First()->Value().Status, S::ReadyToApply);
  // Sets by hand the status that a stamped point has. The node must leave it alone, because going
  // back to ReadyToApply would put the start up for stamping a second time.
  context->BasePoints().First()->Value().Status = S::CopiedToCanvas;
  Run(f);
  EXPECT_EQ(context->BasePoints().First()->Value().Status, S::CopiedToCanvas);
  context->RemoveFirstBaseNodePointAndReturnToPull();  // id 0 trimmed: not the first input
  // Ids 1 and 2 are now in the list. Two base points gave ReadyToApply above, so NotSet here shows
  // that the node looks at which input is first and not just at the count.
  Base({{9, 0}});
  Run(f);
  EXPECT_EQ(context->BasePoints().First()->Value().Status, S::NotSet);
}

TEST_F(ChangePointTest, RemovalNodesTrimTheRightRuns) {
  struct Case {
    // The expectations are cumulative, as the second node works on what the first one left.
    // Temporary points go only from the tail and stamped ones only from the head, where the last
    // of the run is kept: three CopiedToCanvas before a ReadyToApply become one. A Temporary
    // before a ReadyToApply, or a stamped point after one, stays.
    std::vector<S> before, afterTemp, afterApplied;
  } cases[] = {
      {{S::CopiedToCanvas, S::ReadyToApply, S::Temporary, S::Temporary, S::Temporary},
       {S::CopiedToCanvas, S::ReadyToApply},
       {S::CopiedToCanvas, S::ReadyToApply}},
      {{S::Temporary, S::ReadyToApply}, {S::Temporary, S::ReadyToApply}, {S::Temporary, S::ReadyToApply}},
      {{S::CopiedToCanvas, S::CopiedToCanvas, S::CopiedToCanvas, S::ReadyToApply},
       {S::CopiedToCanvas, S::CopiedToCanvas, S::CopiedToCanvas, S::ReadyToApply},
       {S::CopiedToCanvas, S::ReadyToApply}},
      {{S::CopiedToCanvas, S::ReadyToApply, S::CopiedToCanvas},
       {S::CopiedToCanvas, S::ReadyToApply, S::CopiedToCanvas},
       {S::CopiedToCanvas, S::ReadyToApply, S::CopiedToCanvas}},
  };
  for (auto& k : cases) {
    NewLine();
    Base({{0, 0}});
    for (S s : k.before) PointsWith({s});
    PaintingFilterRemoveAllTempPoints temp;
    EXPECT_TRUE(Run(temp));
    EXPECT_EQ(Statuses(context->Points()), k.afterTemp);
    PaintingFilterRemoveAppliedPointsExceptLast applied;
    EXPECT_TRUE(Run(applied));
    EXPECT_EQ(Statuses(context->Points()), k.afterApplied);
  }
  // BasePoint selects the base list only.
  NewLine();
  Base({{0, 0}, {1, 0}, {2, 0}});
  // With every base point stamped, the run reaches the end of the list, and still its last point
  // must survive.
  for (auto* n = context->BasePoints().First(); n; n = n->Next()) n->Value().Status = S::CopiedToCanvas;
  // Two stamped points would shrink to one if the node also worked on this list, so the count of 2
  // below shows that the selection holds.
  PointsWith({S::CopiedToCanvas, S::CopiedToCanvas});
  PaintingFilterRemoveAppliedPointsExceptLast applied;
  applied.PointType = PaintingPointType::BasePoint;
  Run(applied);
  EXPECT_EQ(context->BasePoints().Count(), 1u);
  EXPECT_EQ(context->Points().Count(), 2u);
}

TEST_F(ChangePointTest, SetLastBasePointStatusActsOnTheSelectedPasses) {
  struct Case {
    // A mask over kinds of pass: 2 selects those that are neither first nor last, 1 and 4 stand
    // for the ends of the line, and 7 is all three together. A pass that is first and last at
    // once, like a tap, is caught by 1 and by 4 alike.
    int state;
    bool first, last, acts;
  } cases[] = {
      {2, true, false, false}, {2, false, true, false}, {2, false, false, true},
      {7, true, false, true},  {7, false, false, true}, {7, false, true, true},
      {1, true, true, true},   {4, true, true, true},   {1, false, false, false},
  };
  for (auto& k : cases) {
    NewLine();
    Base({{0, 0}});
    // Set after Base, because AddPoint writes both flags itself and would overwrite them.
    context->IsFirstPointInLine = k.first;
    context->IsLastPointInLine = k.last;
    PaintingFilterSetLastBasePointStatus f;
    f.PointState = static_cast<PointState>(k.state);
    f.PointStatus = S::Temporary;
    EXPECT_TRUE(Run(f));
    EXPECT_EQ(context->BasePoints().Last()->Value().Status, k.acts ? S::Temporary : S::NotSet)
        << k.state << " " << k.first << k.last;
  }
}

TEST_F(ChangePointTest, StatusSettersAndCloneWorkOnTheRightList) {
  Base({{0, 0}, {4, 0}});
  PaintingFilterSetLastPointReadyToApply ready;
  EXPECT_TRUE(Run(ready));
  EXPECT_EQ(context->BasePoints().Last()->Value().Status, S::ReadyToApply);
  EXPECT_EQ(context->BasePoints().First()->Value().Status, S::NotSet);

  PaintingFilterCloneLastBasePointToPoints clone;
  EXPECT_TRUE(Run(clone));
  ASSERT_EQ(context->Points().Count(), 1u);
  const PaintingPoint& c = context->Points().Last()->Value();
  EXPECT_FALSE(c.IsBasePoint);
  EXPECT_EQ(c.Status, S::ReadyToApply);
  EXPECT_EQ(c.Position, Engine::Vector2(4, 0));
  // The clone is no longer a base point, yet it still carries the id of the input it was made
  // from, here the second one.
  EXPECT_EQ(c.RawBasePointId(), 1);

  PointsWith({S::Temporary, S::NotSet});
  context->Points().First()->Value().Status = S::CopiedToCanvas;
  PointsWith({S::Temporary});
  // The list going in is CopiedToCanvas, Temporary, NotSet, Temporary. Each unstamped point
  // becomes ReadyToApply, the final one included, and the stamped one keeps its status.
  PaintingFilterSetReadyAllPointsExceptLast all;
  EXPECT_TRUE(Run(all));
  EXPECT_EQ(Statuses(context->Points()),
            (std::vector<S>{S::CopiedToCanvas, S::ReadyToApply, S::ReadyToApply, S::ReadyToApply}));

  // On a line without input both go on unchanged.
  NewLine();
  // A node applied to an empty context logs a warning, so these runs happen under a capture. Its
  // entries are not checked here.
  Engine::LogCapture log;
  EXPECT_TRUE(Run(ready));
  EXPECT_TRUE(Run(clone));
  EXPECT_EQ(context->Points().Count(), 0u);
}

TEST_F(ChangePointTest, SetFixedAlphaTouchesOnlyAlphaOfUnstampedPoints) {
  Base({{0, 0}});
  PointsWith({S::ReadyToApply, S::CopiedToCanvas, S::Temporary});
  // Opaque red has saturation 1 and alpha 1, so a change to either one shows up below.
  for (auto* n = context->Points().First(); n; n = n->Next()) n->Value().PointColor.SetColor({1, 0, 0, 1});
  PaintingFilterSetFixedAlpha f;
  f.Alpha = 0.25f;
  f.PointType = PaintingPointType::InterpolatedPoint;
  Run(f);
  std::vector<float> alphas;
  for (auto* n = context->Points().First(); n; n = n->Next()) alphas.push_back(n->Value().PointColor.Alpha());
  // The leading ReadyToApply point is not stamped either, yet it keeps alpha 1. The node reaches
  // only the unstamped run at the tail, behind the last stamped point.
  EXPECT_EQ(alphas, (std::vector<float>{1, 1, 0.25f}));
  EXPECT_EQ(context->Points().Last()->Value().PointColor.S(), 1);
  EXPECT_EQ(context->BasePoints().Last()->Value().PointColor.Alpha(), 1) << "BasePoints not selected";
}

}  // namespace
}  // namespace Marrowfen::Testing
