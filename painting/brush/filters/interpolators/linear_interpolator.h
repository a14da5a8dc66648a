#pragma once
// Straight-line interpolation: stamps evenly spaced along the segments
// between input positions, each one the spacing's straight-line distance
// from the previous stamp, also across frames.
#include <vector>

#include "painting/brush/graph/node_registry.h"
#include "painting/brush/painting_brush_properties.h"
#include "painting/brush/point_list.h"

namespace FernHall::Games::Painting::Tools::Filters::Interpolators {

class PaintingFilterLinearInterpolator : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterLinearInterpolator>& s);

  PaintingSpacingProperty Spacing;  // distance between stamps, world units

  // The most points one call makes, whatever its input: a segment that
  // would take more is stamped at a wider spacing, so no position, however
  // far, and no spacing, however small, makes a pass unbounded. Live input
  // (a segment crosses at most the page) stays far below it.
  static constexpr size_t c_maxPoints = 16384;

  // Where along A -> B the first point lies that is `distance` from P, and
  // the step to further points, both as fractions of |AB|. False when the
  // circle of radius `distance` around P misses the segment, or AB is empty.
  static bool GetFirstPointAndStep(float distance, Engine::Vector2 previousPointPosition, Engine::Vector2 vectorStart,
                                   Engine::Vector2 vectorEnd, float& relativeFirstPoint, float& relativeStep);
  // Evenly spaced pool nodes (in no list yet) along the chain of nodes from
  // `firstPointFromList` to the end of its list, spaced from `startPoint`.
  // The returned list is shared scratch: use it before the next call. At
  // most c_maxPoints nodes.
  static const std::vector<PointNode*>& GetInterpolatedPoints(float spacing, const PaintingPoint& startPoint,
                                                              const PointNode* firstPointFromList);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
  void FilterFinalizer(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::Interpolators
