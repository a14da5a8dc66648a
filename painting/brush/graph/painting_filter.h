#pragma once
// The node base classes of the brush graph. A node is a data asset shared
// by every line of every canvas whose brush links it, so it keeps no
// per-line state; it lives as long as the brush that owns it.
#include "engine/core/object.h"
#include "engine/math/rect.h"

namespace FernHall::Games::Painting::Tools {

class PaintingBrushContext;

class DataAssetNode : public Engine::Object {
 public:
  ~DataAssetNode() override { MarkDestroyed(); }
  Engine::Rect EditorWindowRect;  // the node's box in the graph editor; no run-time effect
};

// Runs this node, and through it the rest of the graph, over one line.
class IPaintingFilter : public DataAssetNode {
 public:
  virtual void Apply(PaintingBrushContext& brushLineContext) = 0;
};

}  // namespace FernHall::Games::Painting::Tools

namespace FernHall::Games::Painting::Tools::Filters {

// A node with one successor. A pass is a depth-first walk: bodies in graph
// order, finalizers in reverse once everything downstream has run.
class PaintingFilterWithNextNode : public IPaintingFilter {
 public:
  void Apply(PaintingBrushContext& brushLineContext) override;
  Engine::Ref<IPaintingFilter> NextFilter;  // may be empty: the pass ends here

 protected:
  // The node's own work; false ends the pass at this node.
  virtual bool FilterBody(PaintingBrushContext& brushLineContext) = 0;
  // Clean-up after everything downstream ran, whatever the body returned.
  virtual void FilterFinalizer(PaintingBrushContext&) {}
  void RunNextFilter(PaintingBrushContext& brushContext);

  friend class FilterAccess;
};

// Lets a composite node run another node's body (the spline interpolator
// runs its inner spacing filter this way) without widening the public API.
class FilterAccess {
 public:
  static bool Body(PaintingFilterWithNextNode& f, PaintingBrushContext& c) { return f.FilterBody(c); }
};

}  // namespace FernHall::Games::Painting::Tools::Filters
