#pragma once
// PaintingBrush: an authored data asset, the graph of filter nodes that turns
// a line's input points into stamps, plus the stamp sizes. The brush owns its
// nodes; links between them are weak references within the brush.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "painting/brush/asset_reference.h"
#include "painting/brush/graph/node_attributes.h"
#include "painting/brush/graph/painting_filter.h"

namespace FernHall::Games::Painting::Tools {

class PaintingBrush : public Engine::Object {
 public:
  static inline const char* MenuName = "FernHall/Painting/Brush";
  // Filters is the editor's graph; StartFilter its start node.
  static inline const NodeInspector::GraphAttribute FiltersGraph{"StartFilter"};

  ~PaintingBrush() override { MarkDestroyed(); }

  std::vector<std::shared_ptr<IPaintingFilter>> Filters;  // every node of the graph
  Engine::Ref<IPaintingFilter> StartFilter;               // runs first on every pass
  Engine::Vector2 MinSize{1, 1};                          // smallest stamp drawn, world units
  Engine::Vector2 BaseSize{100, 100};                     // Size of every input point
  AssetReference<Engine::Texture2D> BrushTexture;         // authored picture; not read when painting
};

}  // namespace FernHall::Games::Painting::Tools
