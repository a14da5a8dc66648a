/*
 * Tests frame time and random numbers with a virtual clock, so results depend on the number of
 * frames stepped and not on the speed of the machine. Frames advance by 1/60 s unless a test
 * installs its own clock, and seeded draws can be repeated exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

class TimeAndRandom : public EngineTest {};

TEST_F(TimeAndRandom, VirtualClockGivesFixedStepsAndTimeScaleScalesOnlyScaledTime) {
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  Frames(1);
  EXPECT_EQ(Time::FrameCount(), 1);
  EXPECT_NEAR(Time::DeltaTime(), 1.0f / 60, 1e-6f);  // the first frame has a nominal step
  Frames(59);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0f, 1e-4f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0f, 1e-4f);
  Time::SetTimeScale(0.5f);
  Frames(60);
  EXPECT_NEAR(Time::DeltaTime(), 0.5f / 60, 1e-6f);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60, 1e-6f);
  // 60 full frames give 1.0 s and 60 at half speed add 0.5 s; unscaled time counts both as 2.0 s.
  EXPECT_NEAR(Time::TimeSinceStart(), 1.5f, 1e-4f);
  EXPECT_NEAR(Time::UnscaledTime(), 2.0f, 1e-4f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0f, 1e-4f);
  Time::SetTimeScale(-1.0f);  // no running backwards
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(TimeAndRandom, AStallIsCappedInDeltaButNotInRealTime) {
  auto clock = std::make_shared<VirtualClock>(0.1);
  Time::SetClock(clock);
  Frames(1);
  EXPECT_NEAR(Time::DeltaTime(), 0.1f, 1e-6f);
  clock->AdvanceBy(5.0);
  Frames(1);
  EXPECT_NEAR(Time::DeltaTime(), Time::MaximumDeltaTime(), 1e-6f);
  // 0.1 for the first frame, 5.0 for the jump and 0.1 for the second frame make 5.2 s.
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.2f, 1e-4f);
}

TEST_F(TimeAndRandom, IntegerRangeExcludesTheUpperBoundAndFloatRangeStaysInside) {
  std::set<int> ints;
  // Each starts at the opposite end of the range, so the draws pull them apart.
  float lo = 3, hi = 2;
  for (int i = 0; i < 3000; ++i) {
    ints.insert(Random::Range(-1, 2));
    float f = Random::Range(2.0f, 3.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_EQ(ints, (std::set<int>{-1, 0, 1}));
  // With 3000 draws, missing the lowest hundredth is practically impossible.
  EXPECT_LT(lo, 2.01f);
  EXPECT_GT(hi, 2.99f);
  EXPECT_EQ(Random::Range(4, 4), 4);
  // A reversed range returns its first argument.
  EXPECT_EQ(Random::Range(7, 3), 7);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST_F(TimeAndRandom, SeedingRepeatsTheSequenceAndCountsDraws) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0.0f, 100.0f));
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    return out;
  };
  Random::InitState(42);
  auto first = draw();
  // Eight floats and one integer.
  EXPECT_EQ(Random::DrawCount(), 9u);
  Random::InitState(43);
  auto other = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);
  EXPECT_NE(other, first);
  Random::Range(3, 3);  // an empty range draws nothing
  // InitState also resets the count, so only the last nine draws show.
  EXPECT_EQ(Random::DrawCount(), 9u);
}

}  // namespace
