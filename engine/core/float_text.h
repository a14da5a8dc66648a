#pragma once
// The shortest text that reads back as the same float ("0.1", "1e+20"), as
// std::to_chars writes it; for C++ libraries without floating to_chars (the
// browser build's) the same digits are found with printf's %g.
#include <string>

namespace Engine {

std::string ShortestFloatText(float value);

}  // namespace Engine
