#pragma once
// Brush settings that are either fixed in the node or taken from the line.
#include "painting/brush/painting_point.h"

namespace FernHall::Games::Painting::Tools {

class PaintingBrushContext;

class PaintringBrushFloatProperty {
 public:
  BrushPropertyType PropertyType = BrushPropertyType::Fixed;
  float Value = 0;
};

class PaintingSpacingProperty : public PaintringBrushFloatProperty {
 public:
  // Value when Fixed; for Adjustable (any non-zero type) the line's spacing.
  float GetSpacingValue(const PaintingBrushContext& brushLineContext) const;
};

}  // namespace FernHall::Games::Painting::Tools
