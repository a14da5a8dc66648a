// The end of a run lets go of the screen: fingers and buttons that are down,
// or will be once queued events apply, are released where they last were;
// nothing else is touched, and queued events count as pending work.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/app.h"
#include "engine/input/input.h"
#include "tests/support/test_support.h"

namespace {
using namespace Engine;

using ReleaseAllTest = Marrowfen::Testing::EngineTest;

TEST_F(ReleaseAllTest, HeldAndQueuedPressesAreReleasedWhereTheyLastWere) {
  Input::Install();
  Input::FeedPointerDown(1, {10, 10});
  Input::FeedPointerDown(2, {50, 50});
  Input::FeedMouseButtonDown(1, {5, 5});
  Frames(1);
  Input::FeedPointerUp(2, {50, 50});    // lifted already: released once, not twice
  Input::FeedPointerMove(1, {12, 14});  // still queued at the end
  Input::FeedPointerDown(3, {70, 70});  // down only in the queue
  EXPECT_TRUE(App::WorkPending());
  Input::ReleaseAll();
  std::map<int, std::vector<Vector2>> ends;
  bool buttonUp = false;
  for (int i = 0; i < 6 && App::WorkPending(); ++i) {
    Frames(1);
    for (const TouchSample& s : Input::TouchSamples())
      if (s.phase == TouchPhase::Ended) ends[s.fingerId].push_back(s.position);
    buttonUp = buttonUp || Input::GetMouseButtonUp(1);
  }
  EXPECT_FALSE(App::WorkPending());
  EXPECT_EQ(ends, (std::map<int, std::vector<Vector2>>{{1, {{12, 14}}}, {2, {{50, 50}}}, {3, {{70, 70}}}}));
  EXPECT_TRUE(buttonUp);
  EXPECT_FALSE(Input::GetMouseButton(1));
  Input::ReleaseAll();  // nothing is down: nothing is queued
  EXPECT_FALSE(App::WorkPending());
}

}  // namespace
