/*
 * Maps linear progress to eased progress with one closed formula per curve, and maps curves to
 * their names. Evaluate clamps its input first, so the formulas only have to hold on 0..1. Most
 * in-out curves are built from an in curve by InOut, and the bounce curves all come from
 * OutBounce. No state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace Engine::Easing {
namespace {
constexpr float kBack = 1.70158f;             // the usual 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;
// This scales 10 * t inside the sine, so one full wave takes 0.3 of the progress.
constexpr float kElasticPeriod = 2 * Mathf::PI / 3;
constexpr float kElasticInOutPeriod = 2 * Mathf::PI / 4.5f;

// Four parabolas joined at height 1. Since n equals d * d, the first reaches 1 at t = 1 / d; the
// later ones dip to 0.75, 0.9375 and 0.984375, and the last ends at 1 when t = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// An in-out curve from an in curve: the first half eases in, the second mirrors it.
template <class In>
float InOut(float t, In in) {
  // With x * x, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. Both halves meet at 0.5 as long as
  // in(1) is 1.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  using std::pow, std::sin, std::cos, std::sqrt;
  const float PI = Mathf::PI;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - cos(t * PI / 2);
    case Ease::OutSine: return sin(t * PI / 2);
    case Ease::InOutSine: return -(cos(PI * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOut(t, [](float x) { return x * x; });
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - pow(1 - t, 3.0f);
    case Ease::InOutCubic: return InOut(t, [](float x) { return x * x * x; });
    case Ease::InQuart: return pow(t, 4.0f);
    case Ease::OutQuart: return 1 - pow(1 - t, 4.0f);
    case Ease::InOutQuart: return InOut(t, [](float x) { return std::pow(x, 4.0f); });
    case Ease::InQuint: return pow(t, 5.0f);
    case Ease::OutQuint: return 1 - pow(1 - t, 5.0f);
    case Ease::InOutQuint: return InOut(t, [](float x) { return std::pow(x, 5.0f); });
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to an exact
    // 0.
    case Ease::InExpo: return t == 0 ? 0 : pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return InOut(t, [](float x) { return x == 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); });
    case Ease::InCirc: return 1 - sqrt(1 - t * t);
    case Ease::OutCirc: return sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc: return InOut(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
    // The subtracted square wins early on, which pulls the value below 0: about -0.088 at t = 0.5.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return InOut(t, [](float x) { return (kBackInOut + 1) * x * x * x - kBackInOut * x * x; });
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -pow(2.0f, 10 * t - 10) * sin((10 * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return pow(2.0f, -10 * t) * sin((10 * t - 0.75f) * kElasticPeriod) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      // Written out instead of using InOut because it has its own wave length; at t = 0.5 the
      // second branch gives -1 / 2 + 1 = 0.5.
      return t < 0.5f ? -(pow(2.0f, 20 * t - 10) * sin((20 * t - 11.125f) * kElasticInOutPeriod)) / 2
                      : pow(2.0f, -20 * t + 10) * sin((20 * t - 11.125f) * kElasticInOutPeriod) / 2 + 1;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

std::string_view Name(Ease ease) {
  // Indexed by the enum's value, so the order must match the declaration of Ease. A negative value
  // turns into a huge size_t and also ends as "Unknown".
  static constexpr std::string_view names[] = {
      "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",     "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",   "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo",  "InCirc",     "OutCirc",
      "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic",  "OutElastic", "InOutElastic",
      "InBounce",  "OutBounce",  "InOutBounce"};
  auto i = static_cast<size_t>(ease);
  return i < std::size(names) ? names[i] : "Unknown";
}

}  // namespace Engine::Easing
