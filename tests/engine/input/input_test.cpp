/*
 * Drives the input state by feeding raw pointer and mouse events and stepping frames, then reads
 * touches, samples and buttons as game code would. Fed events wait in a queue until the next frame
 * applies them. A press and its release never show in the same frame: the release, and what
 * follows it for that finger or button, waits for a later frame. Input is static state shared by
 * all tests, so the fixture sets it up and puts it back around each one.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {
using namespace Engine;

class InputTest : public Marrowfen::Testing::EngineTest {
 protected:
  // The engine must be up before Input is installed. Mouse-as-touch is then switched off, so that
  // only the test that asks for it sees mouse touches.
  void SetUp() override {
    EngineTest::SetUp();
    Input::Install();
    Input::SetMouseAsFirstTouch(false);
  }
  // The switch is static and would carry over into later tests, so it is reset while the engine
  // still exists.
  void TearDown() override {
    Input::SetMouseAsFirstTouch(false);
    EngineTest::TearDown();
  }
  static TouchPhase Phase(int i = 0) { return Input::GetTouch(i).phase; }
};

TEST_F(InputTest, TouchPhasesFollowTheFingerFrameByFrame) {
  Input::FeedPointerDown(3, {10, 20});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));

  Frames(1);
  EXPECT_EQ(Phase(), TouchPhase::Stationary);

  Input::FeedPointerMove(3, {15, 18});
  // Two moves in one frame merge into one. The delta is measured from the position of the frame
  // before, (16, 25) - (10, 20) = (6, 5), and not from the move to (15, 18).
  Input::FeedPointerMove(3, {16, 25});
  Frames(1);
  EXPECT_EQ(Phase(), TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(16, 25));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(6, 5));

  // The touch is still listed for one frame as Ended, at the position of the up, and is gone in
  // the frame after.
  Input::FeedPointerUp(3, {17, 25});
  Frames(1);
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(17, 25));
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TapBetweenTwoFramesShowsBeganThenEnded) {
  Input::FeedPointerDown(1, {5, 5});
  // Both events are queued before any frame runs. If they were applied together, the tap would be
  // over before anyone could see it.
  Input::FeedPointerUp(1, {5, 5});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);

  // Two taps queued at once play out one edge per frame.
  for (int i = 0; i < 2; ++i) {
    Input::FeedPointerDown(1, {1, 1});
    Input::FeedPointerUp(1, {1, 1});
  }
  std::vector<TouchPhase> seen;
  // Four edges need four frames. The fifth shows that nothing is left over, since a frame without
  // touches adds nothing to the list.
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    if (Input::TouchCount()) seen.push_back(Phase());
  }
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                           TouchPhase::Ended}));
}

TEST_F(InputTest, QuickStrokeBeginsAtItsDownAndKeepsEverySampleWithItsTime) {
  // A whole quick stroke delivered between two frames, with a second finger's move mixed in.
  const double t0 = Time::GetClock().Now();
  Input::FeedPointerDown(2, {10, 10}, t0 + 0.001);
  Input::FeedPointerMove(2, {60, 10}, t0 + 0.004);
  Input::FeedPointerDown(9, {500, 500}, t0 + 0.005);
  Input::FeedPointerMove(2, {60, 70}, t0 + 0.008);
  Input::FeedPointerUp(2, {90, 70}, t0 + 0.012);
  Frames(1);
  // Finger 9 went down after finger 2 had started moving, yet both show now: events are held back
  // for each finger separately, not for the whole queue.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10));  // the down, not where the finger went next
  auto samples = Input::TouchSamples(2);
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].phase, TouchPhase::Began);
  EXPECT_EQ(samples[0].position, Vector2(10, 10));
  EXPECT_EQ(Input::TouchSamples().size(), 2u);  // both fingers' downs
  // Kept because samples is replaced below, while the later times are measured from this one.
  const float downTime = samples[0].time;

  Frames(1);
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(90, 70));
  samples = Input::TouchSamples(2);
  // The two moves and the up were held back behind the down and arrive together. GetTouch shows
  // only the last of them, while the samples keep the path between.
  ASSERT_EQ(samples.size(), 3u);
  const struct {
    TouchPhase phase;
    Vector2 position;
    double after;  // seconds after the down
  } want[] = {{TouchPhase::Moved, {60, 10}, 0.003}, {TouchPhase::Moved, {60, 70}, 0.007},
              {TouchPhase::Ended, {90, 70}, 0.011}};
  // The times are those given when feeding, not those of the frame: the first move was fed at
  // 0.004 and the down at 0.001, which leaves 0.003.
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].phase, want[i].phase) << i;
    EXPECT_EQ(samples[i].position, want[i].position) << i;
    EXPECT_NEAR(samples[i].time - downTime, want[i].after, 1e-4) << i;
  }

  Frames(1);  // a still finger delivers nothing
  EXPECT_TRUE(Input::TouchSamples().empty());
  // Finger 2 has left the list, so index 0 is now finger 9.
  EXPECT_EQ(Phase(), TouchPhase::Stationary);
}

TEST_F(InputTest, TouchesAreOrderedOldestFirstAndCancelEndsThem) {
  Input::FeedPointerDown(7, {1, 1});
  Frames(1);
  // The second finger has the lower id, so sorting by id instead of by age would swap the two.
  Input::FeedPointerDown(2, {2, 2});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Phase(1), TouchPhase::Began);

  // A cancel behaves like an up with a phase of its own: it is visible for one frame, then the
  // touch is removed and finger 2 moves to index 0.
  Input::FeedPointerCancel(7);
  Frames(1);
  EXPECT_EQ(Phase(0), TouchPhase::Canceled);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, MouseButtonEdgesLastOneFrame) {
  struct Seen {
    bool down, held, up;
    bool operator==(const Seen&) const = default;
  };
  auto read = [](int b) { return Seen{Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)}; };

  Input::FeedMouseButtonDown(1, {30, 40});
  Frames(1);
  // The held flag is already true in the frame of the press, and it is false in the frame of the
  // release.
  EXPECT_EQ(read(1), (Seen{true, true, false}));
  EXPECT_EQ(read(0), (Seen{false, false, false}));
  EXPECT_EQ(Input::MousePosition(), Vector3(30, 40, 0));
  Frames(1);
  EXPECT_EQ(read(1), (Seen{false, true, false}));
  Input::FeedMouseButtonUp(1, {31, 40});
  Frames(1);
  EXPECT_EQ(read(1), (Seen{false, false, true}));
  Frames(1);
  EXPECT_EQ(read(1), (Seen{false, false, false}));

  // A click inside one frame: down now, up next frame, at the matching positions.
  Input::FeedMouseButtonDown(0, {1, 2});
  Input::FeedMouseButtonUp(0, {3, 4});
  Frames(1);
  EXPECT_EQ(read(0), (Seen{true, true, false}));
  // The position is held back along with the button, so code that reacts to the press sees (1, 2)
  // although (3, 4) is already queued.
  EXPECT_EQ(Input::MousePosition(), Vector3(1, 2, 0));
  Frames(1);
  EXPECT_EQ(read(0), (Seen{false, false, true}));
  EXPECT_EQ(Input::MousePosition(), Vector3(3, 4, 0));

  EXPECT_FALSE(Input::GetMouseButton(3));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

TEST_F(InputTest, LeftButtonShowsAsFirstTouchWhenAsked) {
  Input::SetMouseAsFirstTouch(true);
  // Finger 5 is down a frame before the mouse, so age alone would put it first. The mouse touch
  // takes index 0 all the same and pushes it to index 1.
  Input::FeedPointerDown(5, {9, 9});
  Frames(1);
  Input::FeedMouseButtonDown(0, {100, 50});
  Input::FeedMouseButtonDown(1, {100, 50});  // other buttons are not touches
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
  EXPECT_EQ(Phase(0), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 50));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 5);

  Input::FeedMouseMove({110, 60});
  Frames(1);
  EXPECT_EQ(Phase(0), TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 10));
  Input::FeedMouseButtonUp(0, {110, 60});
  Frames(1);
  EXPECT_EQ(Phase(0), TouchPhase::Ended);
  // The button state keeps working beside the touch: one release ends both in the same frame.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 5);

  // Off: the mouse never makes a touch, and moves without a press do nothing either way.
  Input::SetMouseAsFirstTouch(false);
  Input::FeedMouseButtonDown(0, {1, 1});
  Frames(1);
  // The one touch counted here is finger 5, which was never lifted.
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, BadReadsAndFeedsAreLoggedAndHarmless) {
  // The capture must exist before the calls whose messages it counts.
  LogCapture log;
  Touch t = Input::GetTouch(0);
  // A read out of range returns a Touch with finger id 0, which a real finger could also have, so
  // callers have to check TouchCount first.
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(log.Count("[Input] GetTouch: index 0 is out of range (0 touches)"), 1);
  // A wrong button is refused during the feed itself, so the message is there before any frame
  // runs.
  Input::FeedMouseButtonDown(7, {0, 0});
  EXPECT_EQ(log.Count("[Input] FeedMouseButtonDown: button 7 is not 0, 1 or 2"), 1);
  Input::FeedMouseButtonUp(-1, {0, 0});
  EXPECT_EQ(log.Count("[Input] FeedMouseButtonUp: button -1 is not 0, 1 or 2"), 1);
  // Events for a finger that is not down are dropped and must not create a touch.
  Input::FeedPointerMove(4, {1, 1});  // a move with no down
  Input::FeedPointerUp(4, {1, 1});
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ResetForgetsHeldState) {
  Input::FeedPointerDown(1, {1, 1});
  Input::FeedMouseButtonDown(0, {1, 1});
  Frames(1);
  // Reset takes effect at once, with no frame needed to see it, and leaves no Ended touch behind.
  Engine::App::Reset();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
