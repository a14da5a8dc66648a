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

// Runs Yes on the line's last pass (the pass that sees its last input
// point), else No. Lets a graph treat the end of a line apart: a spline
// brush sends its last pass straight to the interpolator, past the filter
// that drops a repeated position, so a tap (whose up repeats its down) and
// a finger that rests before lifting still stamp what they drew.
class PaintingFilterIsLastPointInLine : public IPaintingFilter {
 public:
  void Apply(PaintingBrushContext& brushLineContext) override;
  static void Describe(NodeSchema<PaintingFilterIsLastPointInLine>& s);

  Engine::Ref<IPaintingFilter> Yes;
  Engine::Ref<IPaintingFilter> No;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter
