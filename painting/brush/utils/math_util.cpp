/*
 * Wraps floats by whole range lengths and steps ints round a range whose upper bound is excluded.
 */
#include "painting/brush/utils/math_util.h"

#include <cmath>

#include "engine/core/log.h"

namespace FernHall::Games::Painting::Utils {

float MathUtil::LoopValue(float value, float min, float max) {
  float range = max - min;
  if (range < 0) Engine::Log::Error("max must be greater than min");
  // An empty range would divide by zero and turn the value into NaN.
  if (range == 0) return min;
  // Both bounds pass through unchanged. With 0..1, 2.0 loses trunc(1.0) + 1 = 2 ranges and gives
  // 0, while -0.2 loses trunc(-0.2) - 1 = -1 range and gives 0.8.
  if (value > max)
    value -= range * (std::trunc((value - max) / range) + 1);
  else if (value < min)
    value -= range * (std::trunc((value - min) / range) - 1);
  return value;
}

int MathUtil::IncrementIntLoop(int valueToIncrement, int minValueInclusive, int maxValueExclusive) {
  int v = valueToIncrement + 1;
  return v >= maxValueExclusive ? minValueInclusive : v;
}

int MathUtil::DecrementIntLoop(int valueToDecrement, int minValueInclusive, int maxValueExclusive) {
  int v = valueToDecrement - 1;
  // With 0 and 3 as bounds, 0 steps to -1 and comes back as 2.
  return v < minValueInclusive ? maxValueExclusive - 1 : v;
}

}  // namespace FernHall::Games::Painting::Utils
