#pragma once
// MinMax: a float range value.
#include <string>

namespace Fernhall {

struct MinMax {
  float Min = 0;  // lower end
  float Max = 0;  // upper end

  MinMax() = default;
  MinMax(int min, int max) : Min(static_cast<float>(min)), Max(static_cast<float>(max)) {}

  float Size() const { return Max - Min; }
  // Taken to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
  int MinInt() const;
  int MaxInt() const;
  // "MinMax (min=2, max=5)"; each number in its shortest exact text form.
  std::string ToString() const;
};

}  // namespace Fernhall
