#pragma once
// The swatch renderer: draws every derived point of a line as a textured,
// coloured quad through a command buffer. Ready points go into the canvas
// buffer once and become CopiedToCanvas; Temporary points go into the screen
// buffer (when there is one) on every pass, a preview for that frame only.
#include "painting/brush/graph/node_registry.h"

namespace FernHall::Games::Painting::Tools::Filters {

class PaintingFilterRenderSwatchWithCB : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterRenderSwatchWithCB>&) {}

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters
