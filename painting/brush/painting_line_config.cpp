/*
 * Copies line configs field by field and resolves a node's spacing setting against the config of
 * the line being drawn.
 */
#include "painting/brush/painting_line_config.h"

#include "painting/brush/painting_brush.h"
#include "painting/brush/painting_brush_context.h"
#include "painting/brush/painting_brush_properties.h"

namespace FernHall::Games::Painting::Tools {

PaintingLineConfig::PaintingLineConfig(const PaintingLineConfig& other)
    : brush(other.brush),
      spacing(other.spacing),
      scale(other.scale),
      texture(other.texture),
      paintRegions(other.paintRegions) {
  pointColor.SetColor(other.pointColor.Color());
}

// A field added to the class must be added here and to the copy constructor, or copies will
// silently miss it.
PaintingLineConfig& PaintingLineConfig::operator=(const PaintingLineConfig& other) {
  if (this == &other) return *this;
  brush = other.brush;
  spacing = other.spacing;
  scale = other.scale;
  texture = other.texture;
  paintRegions = other.paintRegions;
  pointColor.SetColor(other.pointColor.Color());
  return *this;
}

float PaintingSpacingProperty::GetSpacingValue(const PaintingBrushContext& brushLineContext) const {
  // The line's spacing is read on each call, so a change applies mid-line: with Value 3 and line
  // spacing 8, Adjustable gives 8.
  if (PropertyType == BrushPropertyType::Fixed) return Value;
  return brushLineContext.LineConfig().spacing;
}

}  // namespace FernHall::Games::Painting::Tools
