/*
 * Turns the newest input positions into stamps that follow a smooth curve at an even spacing. Each
 * pass first lets the spacing filter reject input that is too close, then builds dense curve
 * samples in the context's drawable list and replaces them with evenly spaced points. The span
 * before the newest one is settled, while the newest is drawn as a preview and removed by the
 * finalizer, so the next pass can redraw it with a better known shape. The base points and the
 * last stamp that the finalizer keeps carry the curve and its spacing across passes.
 */
#include "painting/brush/filters/interpolators/spline_interpolator.h"

#include "engine/core/log.h"
#include "painting/brush/filters/interpolators/linear_interpolator.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters::Interpolators {

void PaintingFilterSplineInterpolator::Describe(NodeSchema<PaintingFilterSplineInterpolator>& s) {
  s.Setting("Spacing", &PaintingFilterSplineInterpolator::Spacing);
}

// The weights sum to 1, and at t = 0 or 1 only w1 or w2 is left, so the curve passes through the
// two middle controls. At t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625. The negative ones let
// a blend leave the range of its controls: 4, 1, 1, 4 gives 0.625.
void PaintingFilterSplineInterpolator::Weights(float t, float& w0, float& w1, float& w2, float& w3) {
  w0 = ((2 - t) * t - 1) * t * 0.5f;
  w1 = ((3 * t - 5) * t * t + 2) * 0.5f;
  w2 = ((4 - 3 * t) * t + 1) * t * 0.5f;
  w3 = (t - 1) * t * t * 0.5f;
}

void PaintingFilterSplineInterpolator::InitIfRequired() {
  if (initialized) return;
  initialized = true;
  ignorePositionsCloseThanSpacing = std::make_unique<ChangePoint::PaintingFilterIgnorePositionsCloseThanSpacing>();
}

bool PaintingFilterSplineInterpolator::FilterBody(PaintingBrushContext& context) {
  InitIfRequired();
  // Copied on every pass, so a changed setting also reaches the inner filter.
  ignorePositionsCloseThanSpacing->Spacing = Spacing;
  if (!FilterAccess::Body(*ignorePositionsCloseThanSpacing, context)) return false;

  PointList& base = context.BasePoints();
  P4 = base.Last();
  P3 = P4 ? P4->Previous() : nullptr;
  P2 = P3 ? P3->Previous() : nullptr;
  P1 = P2 ? P2->Previous() : nullptr;
  numberOfBasePoints = !P4 ? 0 : !P3 ? 1 : !P2 ? 2 : !P1 ? 3 : 4;
  if (numberOfBasePoints == 0) {
    Engine::Log::Warning("No input base points here");
    return false;
  }

  const auto settled = PaintingPointStatus::ReadyToApply;
  // No later input can reshape the end on the last pass, so the tail is settled at once instead of
  // being left for the finalizer to remove.
  const auto provisional = context.IsLastPointInLine ? settled : PaintingPointStatus::Temporary;
  P4->Value().Status = provisional;
  if (numberOfBasePoints >= 2) P3->Value().Status = settled;

  switch (numberOfBasePoints) {
    case 1:
      AddBaseClone(context, P4, provisional);
      break;
    case 2:
      // Provisional although P3 itself is fixed: the next pass draws this whole span again, with
      // the new point as its far control.
      AddBaseClone(context, P3, provisional);
      AddSegment(context, P3, P3, P4, P4, provisional);
      AddBaseClone(context, P4, provisional);
      break;
    // For inputs A, B, C, D, the pass that sees C settles A-B and previews B-C; the pass that sees
    // D settles B-C and previews C-D.
    default:
      AddBaseClone(context, P2, settled);
      // With three base points there is no P1, so P2 doubles as the outer control.
      AddSegment(context, numberOfBasePoints == 4 ? P1 : P2, P2, P3, P4, settled);
      AddBaseClone(context, P3, settled);
      AddSegment(context, P2, P3, P4, P4, provisional);
      AddBaseClone(context, P4, provisional);
      break;
  }
  if (numberOfBasePoints >= 2) ApplyLinearInterpolation(context);
  return true;
}

void PaintingFilterSplineInterpolator::AddBaseClone(PaintingBrushContext& context, const PointNode* n,
                                                    PaintingPointStatus status) {
  PointNode* clone = PaintingBrushContext::GetNormalCloneFromBasePoint(n);
  clone->Value().Status = status;
  context.Points().AddLast(clone);
}

// About three samples per unit of chord (at most c_maxSamples), never at
// t = 0 or 1 (the base clones stand there); t accumulates by repeated
// addition.
void PaintingFilterSplineInterpolator::AddSegment(PaintingBrushContext& context, const PointNode* c0,
                                                  const PointNode* c1, const PointNode* c2, const PointNode* c3,
                                                  PaintingPointStatus status) {
  diff = c2->Value().Position - c1->Value().Position;
  maxD = 3 * diff.Magnitude();
  // Coincident ends would divide by zero below.
  if (!(maxD > 0)) return;
  step = maxD <= float(c_maxSamples) ? 1 / maxD : 1.0f / float(c_maxSamples);
  int samples = 0;
  // A chord of 1.5 gives a step of 1/4.5 and four samples; one of a third of a unit or less gives
  // none, leaving just the base clones.
  for (float t = step; t < 1 && samples < c_maxSamples; t += step, ++samples)
    AddCatmullRomPoint(context, t, c0, c1, c2, c3, status);
}

void PaintingFilterSplineInterpolator::AddCatmullRomPoint(PaintingBrushContext& context, float t,
                                                          const PointNode* c0, const PointNode* c1,
                                                          const PointNode* c2, const PointNode* c3,
                                                          PaintingPointStatus status) {
  Weights(t, t0, t1, t2, t3);
  const PaintingPoint &a = c0->Value(), &b = c1->Value(), &c = c2->Value(), &d = c3->Value();
  PointNode* node = PaintingBrushContext::GetPointNode();
  PaintingPoint& p = node->Value();
  p.Status = status;
  p.Position = a.Position * t0 + b.Position * t1 + c.Position * t2 + d.Position * t3;
  p.Time = a.Time * t0 + b.Time * t1 + c.Time * t2 + d.Time * t3;
  p.Velocity = a.Velocity * t0 + b.Velocity * t1 + c.Velocity * t2 + d.Velocity * t3;
  p.Scale = a.Scale * t0 + b.Scale * t1 + c.Scale * t2 + d.Scale * t3;
  p.Size = a.Size * t0 + b.Size * t1 + c.Size * t2 + d.Size * t3;
  p.Offset = a.Offset * t0 + b.Offset * t1 + c.Offset * t2 + d.Offset * t3;
  p.Rotation = a.Rotation * t0 + b.Rotation * t1 + c.Rotation * t2 + d.Rotation * t3;
  // Not blended like the fields above, but taken whole from the oldest control.
  p.Material = a.Material;
  context.Points().AddLast(node);
}

void PaintingFilterSplineInterpolator::ApplyLinearInterpolation(PaintingBrushContext& context) {
  PointList& points = context.Points();
  if (points.Count() < 2) {
    Engine::Log::Warning("not enough points for linear interpolation");
    return;
  }
  float s = Spacing.GetSpacingValue(context);
  PointNode* head = points.First();
  // A stamped head is the previous pass's newest stamp: the new curve follows it.
  const PointNode* walkStart = head->Value().Status == PaintingPointStatus::CopiedToCanvas ? head->Next() : head;
  // Must run before the samples are dropped, because it walks them. With spacing 2, a last stamp
  // at x = 10 and a straight curve from 9 to 15, it yields 12 and 14. An unstamped head stays in
  // the list as the first stamp.
  const auto& result = PaintingFilterLinearInterpolator::GetInterpolatedPoints(s, head->Value(), walkStart);
  while (points.Last() != head) PaintingBrushContext::ReturnToPool(points.Last());
  for (PointNode* n : result) points.AddLast(n);
}

void PaintingFilterSplineInterpolator::FilterFinalizer(PaintingBrushContext& context) {
  context.RemoveAllAppliedToCanvasPointsExceptLast();
  // These three become P1 to P3 when the next input arrives as P4.
  context.RemoveAllBasePointsExceptLast(3);
  context.RemoveAllTempPoints();
}

}  // namespace FernHall::Games::Painting::Tools::Filters::Interpolators
