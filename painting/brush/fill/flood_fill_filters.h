#pragma once
// The bucket's fill nodes. A fill is a line whose graph, on its last pass,
// yields one big ready stamp; the region material downstream confines it to
// the page region the line began in. Before the last pass they end the pass
// after dropping the line's base points, so the fill itself draws nothing.
#include "painting/brush/graph/node_registry.h"

namespace FernHall::Games::Painting::Tools::Filters {

// Last pass: one stamp the size of the canvas at its centre, in the line's colour.
class PaintingFilterFloodFill : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterFloodFill>&) {}

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Last pass: one stamp at the tap with the brush's base size and scale 0,
// for downstream scale and colour nodes to grow and colour.
class PaintingFilterFloodFillAnimated : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterFloodFillAnimated>&) {}

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

void RegisterFillPaintingNodes(PaintingNodeRegistry& registry);

}  // namespace FernHall::Games::Painting::Tools::Filters
