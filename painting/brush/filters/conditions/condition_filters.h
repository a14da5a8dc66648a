#pragma once
// Condition nodes: each runs one of two branches and has neither a body nor
// a finalizer of its own. An empty branch ends the pass quietly.
#include "painting/brush/graph/node_registry.h"

namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter {

// Runs Yes when m_isYes is set, else No: a switch an author flips in the graph.
class PaintingFilterYesNo : public IPaintingFilter {
 public:
  void Apply(PaintingBrushContext& brushLineContext) override;
  static void Describe(NodeSchema<PaintingFilterYesNo>& s);

  bool m_isYes = false;
  Engine::Ref<IPaintingFilter> Yes;
  Engine::Ref<IPaintingFilter> No;
};

// Runs Yes when the canvas's default background is exactly opaque.
class PaintingFilterIsDefaultColorOpaque : public IPaintingFilter {
 public:
  void Apply(PaintingBrushContext& brushLineContext) override;
  static void Describe(NodeSchema<PaintingFilterIsDefaultColorOpaque>& s);

  Engine::Ref<IPaintingFilter> Yes;
  Engine::Ref<IPaintingFilter> No;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter
