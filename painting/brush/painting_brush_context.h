#pragma once
// PaintingBrushContext: the working state of one open line on one canvas.
// The canvas creates it when the line begins, appends one input point per
// input event and runs the brush's graph over it once per render pass; it
// drops the context after the line's last pass. The canvas and the line
// config are not owned and must outlive the context.
#include <string>

#include "engine/math/vector.h"
#include "painting/brush/painting_canvas.h"
#include "painting/brush/painting_line_config.h"
#include "painting/brush/point_list.h"

namespace FernHall::Games::Painting::Tools {

class PaintingBrush;

class PaintingBrushContext {
 public:
  PaintingBrushContext(IPaintingCanvas* canvas, PaintingLineConfig* lineConfig);
  PaintingBrushContext(const PaintingBrushContext&) = delete;
  PaintingBrushContext& operator=(const PaintingBrushContext&) = delete;

  IPaintingCanvas* Canvas() const { return m_canvas; }
  PaintingLineConfig& LineConfig() const { return *m_lineConfig; }
  PaintingBrush* Brush() const { return m_lineConfig->brush.Get(); }
  PointList& Points() { return m_points; }
  PointList& BasePoints() { return m_basePoints; }
  const PointList& Points() const { return m_points; }
  const PointList& BasePoints() const { return m_basePoints; }

  Engine::Vector2 FirstPointUVPosition;  // first input position in canvas UV (0..1)
  Engine::Vector2 ClippingMaskOffset;    // texture offset of the clipping mask
  bool IsFirstPointInLine = false;       // the newest input point is the line's first
  bool IsLastPointInLine = false;        // the newest input point ended the line

  // Empties both lists into the pool and starts the line's clock now (real
  // time, seconds since start-up), or at `realTime`.
  void ResetBrushContext();
  void ResetBrushContext(float realTime);
  // Appends an input point stamped with the current real time, or `realTime`.
  void AddPoint(Engine::Vector2 worldPoint, bool lastPoint);
  void AddPoint(Engine::Vector2 worldPoint, bool lastPoint, float realTime);
  // One pass of the brush graph over this line.
  void ApplyFilters();

  // Calls action(point) newest first on the unbroken tail of not yet stamped
  // points: Points first (InterpolatedPoint), then BasePoints (BasePoint).
  template <class Action>
  void ForEachUncopiedToCanvasPoint(PaintingPointType pointType, Action&& action);

  static PointNode* GetPointNode() { return PointPool::Get(); }
  // A pool node holding a copy of `node`'s point, IsBasePoint false.
  static PointNode* GetNormalCloneFromBasePoint(const PointNode* node);
  PointNode* GetLastBasePointNormalClone() const;
  PointNode* GetFirstBasePointNormalClone() const;

  bool IsDistanceBetweenLastTwoBasePointLessThan(float distance) const;
  bool RemoveLastBasePointIfDistanceToPreviousBasePointLessThan(float distance);
  void RemoveLastNodePointAndReturnToPull();
  void RemoveLastBaseNodePointAndReturnToPull();
  void RemoveFirstNodePointAndReturnToPull();
  void RemoveFirstBaseNodePointAndReturnToPull();
  void RemoveAllAppliedToCanvasPointsExceptLast();
  void RemoveAllTempPoints();
  void RemoveAllBasePointsExceptLast(int numberOfPointsToLeave);
  // Detaches `node` from its list and returns it to the pool.
  static void ReturnToPool(PointNode* node);

  std::string ToString() const;

 private:
  void Reset();

  IPaintingCanvas* m_canvas;
  PaintingLineConfig* m_lineConfig;
  PointList m_points;
  PointList m_basePoints;
  float pointTime = 0;          // real time at which the line began
  float previousPointTime = 0;  // Time of the previous input point
  float timeDiff = 0;           // time between the last two input points
  float previousVelocity = 0;   // Velocity of the previous input point
  Engine::Vector2 previouPointPosition;
  int pointId = 0;              // id of the next input point
  bool firstPointSetup = true;  // the first input point is still to come
};

template <class Action>
void PaintingBrushContext::ForEachUncopiedToCanvasPoint(PaintingPointType pointType, Action&& action) {
  auto walk = [&action](PointList& list) {
    for (PointNode* n = list.Last(); n; n = n->Previous()) {
      if (!IsNotCopiedToCanvas(n->Value().Status)) break;
      action(n->Value());
    }
  };
  if (HasFlag(pointType, PaintingPointType::InterpolatedPoint)) walk(m_points);
  if (HasFlag(pointType, PaintingPointType::BasePoint)) walk(m_basePoints);
}

}  // namespace FernHall::Games::Painting::Tools
