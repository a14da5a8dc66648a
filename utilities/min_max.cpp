/*
 * Turns a range's float ends into saturated integers and text, with one rounding helper behind
 * both integer getters.
 */
#include "utilities/min_max.h"

#include <cmath>
#include <limits>

#include "engine/core/float_text.h"

namespace Fernhall {

// Round half to even without depending on the floating-point rounding mode.
static int RoundToEven(float value) {
  // NaN would pass both limit tests below and reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  double v = value;
  double floor = std::floor(v);
  double fraction = v - floor;
  // A tie goes to the even side: -2.5 has floor -3, fraction 0.5 and an odd floor, giving -2.
  double rounded = fraction > 0.5 ? floor + 1 : fraction < 0.5 ? floor : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
  // Infinities also saturate here, since their NaN fraction leads to floor + 1, still infinite.
  if (rounded >= 2147483647.0) return std::numeric_limits<int>::max();
  if (rounded <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

int MinMax::MinInt() const { return RoundToEven(Min); }
int MinMax::MaxInt() const { return RoundToEven(Max); }

static std::string Text(float value) { return Engine::ShortestFloatText(value); }

std::string MinMax::ToString() const { return "MinMax (min=" + Text(Min) + ", max=" + Text(Max) + ")"; }

}  // namespace Fernhall
