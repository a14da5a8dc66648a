// The frame trace's costs: a scope inside another counts only its own time,
// scopes of one name add up within a frame, a new frame starts a new list,
// and nothing is recorded while tracing is off.
#include "engine/core/frame_costs.h"

#include <gtest/gtest.h>

#include <thread>

namespace Marrowfen::Testing {
namespace {

using namespace std::chrono_literals;
namespace FrameCosts = Engine::FrameCosts;

double CostOf(const char* name) {
  for (const FrameCosts::Cost& c : FrameCosts::Frame())
    if (c.name == name) return c.ms;
  return -1;
}

TEST(FrameCostsTest, NestedScopesCountTheirOwnTimeAndNamesAddUp) {
  FrameCosts::SetEnabled(true);
  FrameCosts::BeginFrame();
  {
    FrameCosts::Scope outer("outer");
    std::this_thread::sleep_for(2ms);
    for (int i = 0; i < 2; ++i) {
      FrameCosts::Scope inner("inner");
      std::this_thread::sleep_for(30ms);
    }
  }
  ASSERT_EQ(FrameCosts::Frame().size(), 2u);
  EXPECT_GE(CostOf("inner"), 60.0);
  EXPECT_GE(CostOf("outer"), 2.0);
  EXPECT_LT(CostOf("outer"), 30.0) << "the inner scopes' time is not the outer's own";

  FrameCosts::BeginFrame();
  EXPECT_TRUE(FrameCosts::Frame().empty());
  FrameCosts::SetEnabled(false);
  { FrameCosts::Scope off("off"); }
  EXPECT_TRUE(FrameCosts::Frame().empty());
}

}  // namespace
}  // namespace Marrowfen::Testing
