#pragma once
// TextureName: which texture property of a brush material a node works on.
#include "painting/brush/graph/setting_codec.h"

namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter {

enum class TextureName : int {
  Main = 0,  // "_MainTex"
  Tile = 1,  // "_TileTex"
};

inline const char* ShaderPropertyName(TextureName name) {
  return name == TextureName::Tile ? "_TileTex" : "_MainTex";
}

}  // namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter

namespace FernHall::Games::Painting::Tools {

template <>
struct EnumInfo<Filters::MaterialFilter::TextureName> {
  static constexpr bool flags = false;
  static constexpr EnumTable<Filters::MaterialFilter::TextureName, 2> table{
      "TextureName",
      {{"Main", Filters::MaterialFilter::TextureName::Main}, {"Tile", Filters::MaterialFilter::TextureName::Tile}}};
};

}  // namespace FernHall::Games::Painting::Tools
