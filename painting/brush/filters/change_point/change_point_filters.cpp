/*
 * Small graph nodes that add, drop or re-mark the points of a line as it passes through the brush.
 * They share the context's two lists, the base points that come from input and the points made
 * from them, and a point's status tells whether it is temporary, ready or already on the canvas. A
 * filter that returns true lets the chain go on; one that returns false ends the pass, so the
 * order of nodes in a graph matters.
 */
#include "painting/brush/filters/change_point/change_point_filters.h"

#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters::ChangePoint {

constexpr auto kCopied = PaintingPointStatus::CopiedToCanvas;

bool PaintingFilterCloneLastBasePointToPoints::FilterBody(PaintingBrushContext& context) {
  // Without input there is nothing to copy; the chain goes on unchanged.
  if (PointNode* clone = context.GetLastBasePointNormalClone()) context.Points().AddLast(clone);
  return true;
}

bool PaintingFilterDrawFirstPoint::FilterBody(PaintingBrushContext& context) {
  PointNode* first = context.BasePoints().First();
  if (first && first->Value().IsFirstBasePointFromInput() && first->Value().Status != kCopied) {
    // A lone first point is only temporary, as the line may still continue; from the second base
    // point on it is made ready. Once copied to the canvas it is left alone, so it is not stamped
    // twice.
    first->Value().Status = context.BasePoints().Count() < 2 ? PaintingPointStatus::Temporary
                                                              : PaintingPointStatus::ReadyToApply;
  }
  return true;
}

void PaintingFilterIgnorePositionsCloseThanSpacing::Describe(
    NodeSchema<PaintingFilterIgnorePositionsCloseThanSpacing>& s) {
  s.Setting("Spacing", &PaintingFilterIgnorePositionsCloseThanSpacing::Spacing);
}

bool PaintingFilterIgnorePositionsCloseThanSpacing::FilterBody(PaintingBrushContext& context) {
  // The spacing is worked out from the context on each pass, so it may differ between passes.
  if (context.IsDistanceBetweenLastTwoBasePointLessThan(Spacing.GetSpacingValue(context))) {
    context.RemoveLastNodePointAndReturnToPull();
    return false;
  }
  return true;
}

bool PaintingFilterRemoveAllTempPoints::FilterBody(PaintingBrushContext& context) {
  context.RemoveAllTempPoints();
  return true;
}

void PaintingFilterRemoveAppliedPointsExceptLast::Describe(NodeSchema<PaintingFilterRemoveAppliedPointsExceptLast>& s) {
  DescribePointType(s);
}

bool PaintingFilterRemoveAppliedPointsExceptLast::FilterBody(PaintingBrushContext& context) {
  // True while the two oldest points are both on the canvas. Testing the second as well keeps one
  // copied point at the front: copied, copied, copied, ready shrinks to copied, ready. The count
  // check comes first because a single point has no next one to read.
  auto leadingPairStamped = [](const PointList& list) {
    return list.Count() > 1 && list.First()->Value().Status == kCopied &&
           list.First()->Next()->Value().Status == kCopied;
  };
  // The flags are tested separately, so one node can trim both lists.
  if (HasFlag(PointType, PaintingPointType::InterpolatedPoint))
    while (leadingPairStamped(context.Points())) context.RemoveFirstNodePointAndReturnToPull();
  if (HasFlag(PointType, PaintingPointType::BasePoint))
    while (leadingPairStamped(context.BasePoints())) context.RemoveFirstBaseNodePointAndReturnToPull();
  return true;
}

bool PaintingFilterRemoveDuplicateLastInputPositions::FilterBody(PaintingBrushContext& context) {
  const PointList& base = context.BasePoints();
  if (base.Count() >= 2) {
    Engine::Vector2 d = base.Last()->Value().Position - base.Last()->Previous()->Value().Position;
    // Compares squared lengths, so the limit is a distance of 0.00001. A move of 0.000005 squares
    // to 2.5e-11 and is dropped; one of 0.001 squares to 1e-6 and stays. The newer point goes and
    // the earlier one is kept.
    if (d.SqrMagnitude() < 1e-10f) {
      context.RemoveLastBaseNodePointAndReturnToPull();
      return false;
    }
  }
  return true;
}

void PaintingFilterSetFixedAlpha::Describe(NodeSchema<PaintingFilterSetFixedAlpha>& s) {
  DescribePointType(s);
  s.Setting("Alpha", &PaintingFilterSetFixedAlpha::Alpha);
}

bool PaintingFilterSetFixedAlpha::FilterBody(PaintingBrushContext& context) {
  float alpha = Alpha;
  // Points already on the canvas are skipped, as their alpha has been used.
  context.ForEachUncopiedToCanvasPoint(PointType, [alpha](PaintingPoint& p) { p.PointColor.SetAlpha(alpha); });
  return true;
}

void PaintingFilterSetLastBasePointStatus::Describe(NodeSchema<PaintingFilterSetLastBasePointStatus>& s) {
  s.Setting("PointStatus", &PaintingFilterSetLastBasePointStatus::PointStatus)
      .Setting("PointState", &PaintingFilterSetLastBasePointStatus::PointState);
}

bool PaintingFilterSetLastBasePointStatus::FilterBody(PaintingBrushContext& context) {
  auto has = [this](ChangePoint::PointState f) { return (static_cast<int>(PointState) & static_cast<int>(f)) != 0; };
  bool first = context.IsFirstPointInLine, last = context.IsLastPointInLine;
  // On a one-pass line the point is both first and last, so either flag is enough. The middle flag
  // counts only when it is neither.
  bool acts = (first && has(ChangePoint::PointState::FirstPoint)) || (last && has(ChangePoint::PointState::LastPoint)) ||
              (!first && !last && has(ChangePoint::PointState::MiddlePoints));
  if (acts && context.BasePoints().Last()) context.BasePoints().Last()->Value().Status = PointStatus;
  return true;
}

bool PaintingFilterSetLastPointReadyToApply::FilterBody(PaintingBrushContext& context) {
  // Touches the newest base point alone; with no base points it does nothing.
  if (PointNode* last = context.BasePoints().Last()) last->Value().Status = PaintingPointStatus::ReadyToApply;
  return true;
}

bool PaintingFilterSetReadyAllPointsExceptLast::FilterBody(PaintingBrushContext& context) {
  // Walks back from the newest point and stops at the first one already copied, so the cost
  // follows the number of new points, not the length of the line. Copied, temporary, temporary
  // becomes copied, ready, ready.
  for (PointNode* n = context.Points().Last(); n && n->Value().Status != kCopied; n = n->Previous())
    n->Value().Status = PaintingPointStatus::ReadyToApply;
  return true;
}

}  // namespace FernHall::Games::Painting::Tools::Filters::ChangePoint
