#pragma once
// Editor metadata for settings: PaintingEnumFlagsAttribute marks an enum
// setting edited as a set of bit flags (PointType, PointState of filters);
// TexturePathAttribute marks a text setting edited as a texture path. They
// carry no data and change nothing at run time; a settings schema lists them
// beside the field they describe.
namespace FernHall::Games::Painting::Utils {

struct PaintingEnumFlagsAttribute {
  static constexpr const char* Name = "PaintingEnumFlags";
};

struct TexturePathAttribute {
  static constexpr const char* Name = "TexturePath";
};

}  // namespace FernHall::Games::Painting::Utils
