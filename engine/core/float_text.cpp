#include "engine/core/float_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Engine {

std::string ShortestFloatText(float value) {
  char buffer[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // Nine significant digits always read back; take the fewest that do.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value || value != value) break;
  }
  return buffer;
#else
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#endif
}

}  // namespace Engine
