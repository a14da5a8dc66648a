/*
 * Checks the easing curves as plain functions from progress to eased value. The first test
 * compares chosen points with values worked out beforehand, and the second holds the whole enum to
 * shared rules: start at 0, end at 1, clamp progress outside that range and stay finite.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Engine::Ease;
using Engine::Easing::Evaluate;

TEST(EaseTest, CurvesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // InOutQuad shows the two halves: at 0.25 it is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it mirrors
  // to 1 - 0.125 = 0.875. Back and Elastic leave the 0 to 1 range on purpose, so results must not
  // be clamped.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},   {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutQuart, 0.5f, 0.9375f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << Engine::Easing::Name(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsProgress) {
  // Relies on the enum being contiguous with InOutBounce last; a curve added after it would not be
  // tested.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6f) << Engine::Easing::Name(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6f) << Engine::Easing::Name(e);
    EXPECT_EQ(Evaluate(e, -2), Evaluate(e, 0)) << Engine::Easing::Name(e);
    EXPECT_EQ(Evaluate(e, 3), Evaluate(e, 1)) << Engine::Easing::Name(e);
    EXPECT_TRUE(std::isfinite(Evaluate(e, 0.37f))) << Engine::Easing::Name(e);
  }
}

}  // namespace
