#pragma once
// Property nodes that read the point's material, so they run after a
// material node in the graph. A point without a material (or a material
// without the texture read) is skipped.
#include "painting/brush/filters/point_type_filter.h"

namespace FernHall::Games::Painting::Tools::Filters::Randomizers {

// At the line's start gives the tile texture of every unstamped point's
// material one random offset, so each line's pattern starts elsewhere.
class PaintingFilterRandomTileTexOffsetOnBegining : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterRandomTileTexOffsetOnBegining>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::Randomizers

namespace FernHall::Games::Painting::Tools::Filters::PropertyBinders {

// Sizes each unstamped point like its material's main texture, in pixels.
class PaintingFilterBindSizeToSourceTexture : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindSizeToSourceTexture>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::PropertyBinders
