#pragma once
// TextAsset: the built-in "Text" asset type, the file's text as is.
#include <string>

namespace Engine {

struct TextAsset {
  std::string name;  // the file name without folder and extension
  std::string text;
};

}  // namespace Engine
