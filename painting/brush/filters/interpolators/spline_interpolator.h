#pragma once
// Spline interpolation: a uniform Catmull-Rom curve through the newest input
// positions, sampled densely, then resampled at an even spacing. The still
// uncertain end of the stroke stays a Temporary preview until the next input
// position fixes its shape.
#include <memory>

#include "painting/brush/filters/change_point/change_point_filters.h"
#include "painting/brush/graph/node_registry.h"
#include "painting/brush/painting_brush_properties.h"
#include "painting/brush/point_list.h"

namespace FernHall::Games::Painting::Tools::Filters::Interpolators {

class PaintingFilterSplineInterpolator : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterSplineInterpolator>& s);

  PaintingSpacingProperty Spacing;  // distance between stamps, world units

  // The most curve samples of one segment: a longer chord (far beyond any
  // page) is sampled more sparsely, so no input makes a segment unbounded.
  static constexpr int c_maxSamples = 16384;

  // The Catmull-Rom weights of the four controls at t (tension one half).
  static void Weights(float t, float& w0, float& w1, float& w2, float& w3);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
  void FilterFinalizer(PaintingBrushContext& context) override;

 private:
  void InitIfRequired();
  void AddBaseClone(PaintingBrushContext& context, const PointNode* n, PaintingPointStatus status);
  void AddSegment(PaintingBrushContext& context, const PointNode* c0, const PointNode* c1, const PointNode* c2,
                  const PointNode* c3, PaintingPointStatus status);
  void AddCatmullRomPoint(PaintingBrushContext& context, float t, const PointNode* c0, const PointNode* c1,
                          const PointNode* c2, const PointNode* c3, PaintingPointStatus status);
  void ApplyLinearInterpolation(PaintingBrushContext& context);

  bool initialized = false;
  // Runs with this node's spacing; the only state kept between passes.
  std::unique_ptr<ChangePoint::PaintingFilterIgnorePositionsCloseThanSpacing> ignorePositionsCloseThanSpacing;
  // Scratch of one pass: the window over the newest base points (P4 newest)
  // and the current segment.
  PointNode* P1 = nullptr;
  PointNode* P2 = nullptr;
  PointNode* P3 = nullptr;
  PointNode* P4 = nullptr;
  int numberOfBasePoints = 0;
  Engine::Vector2 diff;
  float maxD = 0, step = 0;
  float t0 = 0, t1 = 0, t2 = 0, t3 = 0;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::Interpolators
