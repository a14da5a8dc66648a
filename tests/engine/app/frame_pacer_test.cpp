#include "engine/app/detail/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using Engine::detail::FramePacer;
using Clock = FramePacer::Clock;

// Runs frames back to back on a clock that advances exactly to each frame's
// due time; `changed(i)` and `input(i)` describe frame i.
template <class Changed, class Input>
void RunFrames(FramePacer& pacer, Clock::time_point& now, int frames, Changed changed, Input input) {
  for (int i = 0; i < frames; ++i) {
    pacer.FrameDone(changed(i), input(i), now);
    now = pacer.NextFrame();
  }
}

TEST(FramePacerTest, MovingScreensKeepSixtyFramesAndStillOnesSlowAfterHalfASecond) {
  struct Case {
    const char* name;
    bool changed, input;
    bool idleAfterASecond;
  };
  const Case cases[] = {
      {"still, untouched", false, false, true},
      {"animating", true, false, false},
      {"held or touched without a change", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock::time_point now{};
    FramePacer pacer(now);
    RunFrames(
        pacer, now, 60, [&](int) { return c.changed; }, [&](int) { return c.input; });
    EXPECT_EQ(pacer.Idle(), c.idleAfterASecond);
    const Clock::time_point before = now;
    pacer.FrameDone(c.changed, c.input, now);
    EXPECT_EQ(pacer.NextFrame() - before, c.idleAfterASecond ? FramePacer::kIdleStep : FramePacer::kStep);
  }
}

TEST(FramePacerTest, TheSlowPaceStartsAfterThirtyStillFramesAndEndsAtTheFirstChangeOrInput) {
  Clock::time_point now{};
  FramePacer pacer(now);
  RunFrames(
      pacer, now, FramePacer::kStillFramesBeforeIdle - 1, [](int) { return false; }, [](int) { return false; });
  EXPECT_FALSE(pacer.Idle());
  pacer.FrameDone(false, false, now);
  EXPECT_TRUE(pacer.Idle());

  // A change seen on a slow look-in: the next frame is one 60 Hz step later.
  now = pacer.NextFrame();
  pacer.FrameDone(true, false, now);
  EXPECT_FALSE(pacer.Idle());
  EXPECT_EQ(pacer.NextFrame() - now, FramePacer::kStep);

  // Input during the wait: the next frame is due at once and the count starts again.
  RunFrames(
      pacer, now, 40, [](int) { return false; }, [](int) { return false; });
  ASSERT_TRUE(pacer.Idle());
  const Clock::time_point woken = now - FramePacer::kIdleStep / 2;
  pacer.Woken(woken);
  EXPECT_FALSE(pacer.Idle());
  EXPECT_EQ(pacer.NextFrame(), woken);
}

TEST(FramePacerTest, ALateFrameIsCaughtUpButALongStallStartsTheGridAfresh) {
  Clock::time_point start{};
  FramePacer pacer(start);
  // Two steps late: the grid holds, the next frame is already due.
  pacer.FrameDone(true, false, start + FramePacer::kStep * 2);
  EXPECT_EQ(pacer.NextFrame(), start + FramePacer::kStep);
  // A stall of a second: frames start again from now.
  const Clock::time_point stalled = start + std::chrono::seconds(1);
  pacer.FrameDone(true, false, stalled);
  EXPECT_EQ(pacer.NextFrame(), stalled);
}

}  // namespace
