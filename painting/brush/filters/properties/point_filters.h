#pragma once
// Property nodes in the filters namespace: alignment along the path, a
// colour channel bound to the point's scale, and a random offset.
#include "painting/brush/filters/point_type_filter.h"

namespace FernHall::Games::Painting::Tools::Filters {

enum class ChangeType : int { Red = 0, Green = 1, Blue = 2, Alpha = 3, Hue = 4, Saturation = 5, Value = 6 };

// Turns each unstamped point to face the direction the stroke went on in.
class PaintingFilterAlignAlongPath : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterAlignAlongPath>& s);
  float AngleAdd = 0;  // degrees added to the path direction

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Writes the point's scale into one colour component (unclamped).
class PaintingFilterBindColorToScale : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindColorToScale>& s);
  Filters::ChangeType ChangeType = Filters::ChangeType::Red;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Adds a random displacement within Radius (times the line's scale when asked).
class PaintingFilterMoveToRandomOffset : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterMoveToRandomOffset>& s);
  float Radius = 50;  // pixels
  bool MultiplyToBrushSize = false;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters

namespace FernHall::Games::Painting::Tools {
template <>
struct EnumInfo<Filters::ChangeType> {
  using E = Filters::ChangeType;
  static constexpr bool flags = false;
  static constexpr EnumTable<E, 7> table{"ChangeType",
                                         {{"Red", E::Red},
                                          {"Green", E::Green},
                                          {"Blue", E::Blue},
                                          {"Alpha", E::Alpha},
                                          {"Hue", E::Hue},
                                          {"Saturation", E::Saturation},
                                          {"Value", E::Value}}};
};
}  // namespace FernHall::Games::Painting::Tools
