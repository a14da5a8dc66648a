#pragma once
// Value wrapping used by the colour filters.
namespace FernHall::Games::Painting::Utils {

class MathUtil {
 public:
  // Wraps `value` into min..max by whole ranges: with 0..1, 1.3 -> 0.3,
  // 2.0 -> 0, 1.0 stays 1, -0.2 -> 0.8. Logs "max must be greater than min"
  // for a reversed range and goes on; an empty range gives `min`.
  static float LoopValue(float value, float min, float max);
  // value + 1, back to minValueInclusive once it reaches maxValueExclusive.
  static int IncrementIntLoop(int valueToIncrement, int minValueInclusive, int maxValueExclusive);
  // value - 1, round to maxValueExclusive - 1 once it falls below minValueInclusive.
  static int DecrementIntLoop(int valueToDecrement, int minValueInclusive, int maxValueExclusive);
};

}  // namespace FernHall::Games::Painting::Utils
