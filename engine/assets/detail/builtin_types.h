#pragma once
// The asset types the engine itself provides: "Text", "Texture", "Sprite".
#include <string>

namespace Engine::detail {

void RegisterBuiltinTypes();
void RegisterImageTypes();

// A file name without folder and extension: the name of the asset made from it.
inline std::string StemOf(const std::string& file) {
  auto slash = file.find_last_of('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace Engine::detail
