#include "painting/brush/filters/interpolators/linear_interpolator.h"

#include <cmath>

#include "engine/core/log.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters::Interpolators {

namespace {
// Reused by every call; grows to the longest run once, then never allocates.
std::vector<PointNode*>& ResultList() {
  static std::vector<PointNode*> s_result;
  return s_result;
}

template <class V>
V LerpField(V a, V b, float t) {
  return a + (b - a) * t;
}
}  // namespace

void PaintingFilterLinearInterpolator::Describe(NodeSchema<PaintingFilterLinearInterpolator>& s) {
  s.Setting("Spacing", &PaintingFilterLinearInterpolator::Spacing);
}

// Intersects a circle around P with the segment. With A (0,0), B (10,0), P (0,3) and distance 5, u
// is 0, v is -3 and h is 4, so the crossings lie at -4 and 4. Only 4 is on the segment, which
// gives a first point of 0.4 and a step of 0.5: stamps at 0.4 and 0.9.
bool PaintingFilterLinearInterpolator::GetFirstPointAndStep(float distance, Engine::Vector2 previousPointPosition,
                                                            Engine::Vector2 vectorStart, Engine::Vector2 vectorEnd,
                                                            float& relativeFirstPoint, float& relativeStep) {
  relativeFirstPoint = 0;
  relativeStep = 0;
  float length = Engine::Vector2::Distance(vectorStart, vectorEnd);
  // Two equal positions have no direction and would divide by zero below; the negated test turns
  // away NaN as well.
  if (!(length > 0)) return false;
  float cosA = (vectorEnd.x - vectorStart.x) / length;
  float sinA = (vectorEnd.y - vectorStart.y) / length;
  Engine::Vector2 rel = previousPointPosition - vectorStart;
  float u = rel.x * cosA + rel.y * sinA;  // projection of P along the segment
  float v = rel.x * sinA - rel.y * cosA;  // signed distance of P from its line
  if (std::fabs(v) > distance) return false;
  float h = std::sqrt(distance * distance - v * v);
  float nearS = u - h, farS = u + h;
  float result;
  // When P is closer to A than the distance, the near crossing falls behind A and the far one is
  // taken.
  if (nearS >= 0 && nearS <= length)
    result = nearS;
  else if (farS >= 0 && farS <= length)
    result = farS;
  else
    return false;
  relativeFirstPoint = result / length;
  relativeStep = distance / length;
  return true;
}

const std::vector<PointNode*>& PaintingFilterLinearInterpolator::GetInterpolatedPoints(
    float spacing, const PaintingPoint& startPoint, const PointNode* firstPointFromList) {
  auto& result = ResultList();
  result.clear();
  if (!firstPointFromList || !(spacing > 0)) return result;
  Engine::Vector2 start = startPoint.Position;
  for (const PointNode* a = firstPointFromList; a->Next(); a = a->Next()) {
    const PointNode* b = a->Next();
    const PaintingPoint& pa = a->Value();
    const PaintingPoint& pb = b->Value();
    float t, step;
    if (result.size() >= c_maxPoints) break;
    if (!GetFirstPointAndStep(spacing, start, pa.Position, pb.Position, t, step)) continue;
    // What is left of the budget covers the rest of the segment; the count
    // also ends the walk where t + step no longer moves t.
    const size_t left = c_maxPoints - result.size();
    if (!((1 - t) / step < float(left))) step = left > 1 ? (1 - t) / float(left - 1) : 2;
    for (; t <= 1 && result.size() < c_maxPoints; t += step) {
      PointNode* node = PaintingBrushContext::GetNormalCloneFromBasePoint(b);
      PaintingPoint& p = node->Value();
      p.Position = LerpField(pa.Position, pb.Position, t);
      p.Time = LerpField(pa.Time, pb.Time, t);
      p.Velocity = LerpField(pa.Velocity, pb.Velocity, t);
      p.Scale = LerpField(pa.Scale, pb.Scale, t);
      p.Offset = LerpField(pa.Offset, pb.Offset, t);
      p.Size = LerpField(pa.Size, pb.Size, t);
      p.Rotation = LerpField(pa.Rotation, pb.Rotation, t);
      result.push_back(node);
      start = p.Position;
    }
  }
  return result;
}

bool PaintingFilterLinearInterpolator::FilterBody(PaintingBrushContext& context) {
  float s = Spacing.GetSpacingValue(context);
  if (s <= 0) {
    Engine::Log::Error("Spacing must be greater than 0 (setup on canvas)");
    return false;
  }
  PointList& base = context.BasePoints();
  if (!base.First()) return false;
  PointList& points = context.Points();
  // The first input position is stamped at once. A later pass that finds no
  // stamp to measure from (a tap whose begin and end came before the line's
  // first pass) starts the same way from its oldest input position.
  if (context.IsFirstPointInLine || !points.First()) {
    PointNode* first = context.GetFirstBasePointNormalClone();
    first->Value().Status = PaintingPointStatus::ReadyToApply;
    points.AddLast(first);
    if (context.IsFirstPointInLine) return true;
  }
  // Previous() is null when there is only one base point, and the walk then yields nothing.
  for (PointNode* n : GetInterpolatedPoints(s, points.First()->Value(), base.Last()->Previous())) points.AddLast(n);
  return true;
}

void PaintingFilterLinearInterpolator::FilterFinalizer(PaintingBrushContext& context) {
  context.RemoveAllBasePointsExceptLast(1);
  context.RemoveAllAppliedToCanvasPointsExceptLast();
  context.RemoveAllTempPoints();
}

}  // namespace FernHall::Games::Painting::Tools::Filters::Interpolators
