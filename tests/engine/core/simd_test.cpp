// The switch that takes every pixel row to its portable twin.
#include "engine/core/simd.h"

#include <gtest/gtest.h>

namespace {

TEST(Simd, TheSwitchIsOnForAnyValueButEmptyOrZero) {
  const struct {
    const char* value;
    bool disables;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}, {"00", true}};
  for (const auto& c : cases)
    EXPECT_EQ(Engine::Simd::DisablesSimd(c.value), c.disables) << (c.value ? c.value : "unset");
}

}  // namespace
