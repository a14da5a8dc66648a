/*
 * Gives points not yet copied to the canvas random offsets, scales, rotations and colours, and
 * gives the context a random clipping-mask offset. Describe records the settings and their limits
 * in the node's class info, while FilterBody draws new numbers for each point it visits and does
 * not check those limits itself. JitterScale and VaryHueAndBrightness start from the value a point
 * already has, so they belong after the filter that sets it. The clipping-mask filter is the
 * exception to the per-point pattern: it keeps one vector in the node and publishes it on each
 * pass.
 */
#include "painting/brush/filters/properties/randomizers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters::Randomizers {

using Engine::Random;

void PaintingFilterJitterPosition::Describe(NodeSchema<PaintingFilterJitterPosition>& s) {
  DescribePointType(s);
  s.Setting("Offset", &PaintingFilterJitterPosition::Offset);
}

// A triangular radius (sum of two uniforms folded at 1) spreads the offsets
// evenly over the disc instead of bunching them at the centre.
bool PaintingFilterJitterPosition::FilterBody(PaintingBrushContext& context) {
  const float offset = Offset;
  context.ForEachUncopiedToCanvasPoint(PointType, [offset](PaintingPoint& p) {
    float t = Random::Value() * 6.2831855f;
    // The two draws must be separate: doubling a single draw and folding it would give a uniform
    // radius, which crowds the centre. Draws of 0.9 and 0.5 sum to 1.4, fold to 0.6 and, with
    // Offset 5, give a radius of 3.
    float u = Random::Value() + Random::Value();
    float r = (u > 1 ? 2 - u : u) * offset;
    // Assigned, not added, so a point visited on several passes stays within Offset instead of
    // wandering away.
    p.Offset = {r * std::cos(t), r * std::sin(t)};
  });
  return true;
}

void PaintingFilterJitterScale::Describe(NodeSchema<PaintingFilterJitterScale>& s) {
  DescribePointType(s);
  // AtLeast applies to the setting added just before it, so the order of this chain matters.
  // NotAbove refers to settings by name, and equal ends are allowed.
  s.Setting("ScaleMax", &PaintingFilterJitterScale::ScaleMax)
      .AtLeast(0)
      .Setting("ScaleMin", &PaintingFilterJitterScale::ScaleMin)
      .AtLeast(0)
      .NotAbove("ScaleMin", "ScaleMax");
}

bool PaintingFilterJitterScale::FilterBody(PaintingBrushContext& context) {
  // Multiplies what is there, so repeated visits compound: factors of 0.5 and 0.5 leave a quarter
  // of the scale unless an earlier filter resets it in between.
  context.ForEachUncopiedToCanvasPoint(PointType, [this](PaintingPoint& p) { p.Scale *= Random::Range(ScaleMin, ScaleMax); });
  return true;
}

void PaintingFilterRandomBrightness::Describe(NodeSchema<PaintingFilterRandomBrightness>& s) {
  DescribePointType(s);
  s.Setting("MinBrightness", &PaintingFilterRandomBrightness::MinBrightness)
      .Range(0, 1)
      .Setting("MaxBrightness", &PaintingFilterRandomBrightness::MaxBrightness)
      .Range(0, 1)
      .NotAbove("MinBrightness", "MaxBrightness");
}

bool PaintingFilterRandomBrightness::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(
      PointType, [this](PaintingPoint& p) { p.PointColor.SetV(Random::Range(MinBrightness, MaxBrightness)); });
  return true;
}

bool PaintingFilterRandomClippingMaskOnBegining::FilterBody(PaintingBrushContext& context) {
  const PointNode* first = context.BasePoints().First();
  // A new offset is picked only when the context is at a line's first point and the first base
  // point came from input. With no base points, first is null and the pass takes the drift branch,
  // carrying on from the stored vector.
  if (context.IsFirstPointInLine && first && first->Value().IsFirstBasePointFromInput()) {
    float x = Random::Value() * 100;
    float y = Random::Value() * 100;
    baseVector = {x, y};
  } else {
    // Scaling by DeltaTime ties the drift to elapsed time rather than to the number of passes; a
    // DeltaTime of 0.02 adds 0.0002. Only y changes, so x keeps the value picked at the line's
    // start.
    baseVector.y += Engine::Time::DeltaTime() * 0.01f;
  }
  context.ClippingMaskOffset = baseVector;
  return true;
}

void PaintingFilterRandomColor::Describe(NodeSchema<PaintingFilterRandomColor>& s) { DescribePointType(s); }

bool PaintingFilterRandomColor::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(PointType, [](PaintingPoint& p) {
    float r = Random::Value();
    float g = Random::Value();
    float b = Random::Value();
    p.PointColor.SetColor({r, g, b, 1});
  });
  return true;
}

void PaintingFilterRandomHue::Describe(NodeSchema<PaintingFilterRandomHue>& s) { DescribePointType(s); }

bool PaintingFilterRandomHue::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(PointType, [](PaintingPoint& p) { p.PointColor.SetH(Random::Value()); });
  return true;
}

void PaintingFilterVaryHueAndBrightness::Describe(NodeSchema<PaintingFilterVaryHueAndBrightness>& s) {
  DescribePointType(s);
  // Neither range has bounds here, because FilterBody wraps the hue and clamps the brightness
  // whatever the size of the change.
  s.Setting("HueRange", &PaintingFilterVaryHueAndBrightness::HueRange)
      .Setting("BrightnessRange", &PaintingFilterVaryHueAndBrightness::BrightnessRange);
}

bool PaintingFilterVaryHueAndBrightness::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(PointType, [this](PaintingPoint& p) {
    float h = p.PointColor.H() + Random::Range(-HueRange, HueRange);
    // Subtracting the floor wraps in both directions: 1.02 becomes 0.02 and -0.02 becomes 0.98.
    // Dropping the integer part by truncation would leave negative values negative.
    p.PointColor.SetH(h - std::floor(h));
    float v = p.PointColor.V() * (1 + Random::Range(-BrightnessRange, BrightnessRange));
    // The factor can push a bright colour past the top: 0.9 * 1.2 = 1.08 is held at 1. A value of
    // 0 stays 0, since the change is proportional.
    p.PointColor.SetV(std::clamp(v, 0.0f, 1.0f));
  });
  return true;
}

void PaintingFilterRandomRotation::Describe(NodeSchema<PaintingFilterRandomRotation>& s) {
  DescribePointType(s);
  // Only the order of the two angles is restricted, so negative angles and angles beyond 360 are
  // accepted.
  s.Setting("MinAngle", &PaintingFilterRandomRotation::MinAngle)
      .Setting("MaxAngle", &PaintingFilterRandomRotation::MaxAngle)
      .NotAbove("MinAngle", "MaxAngle");
}

bool PaintingFilterRandomRotation::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(PointType,
                                       [this](PaintingPoint& p) { p.Rotation = Random::Range(MinAngle, MaxAngle); });
  return true;
}

void PaintingFilterRandomSaturation::Describe(NodeSchema<PaintingFilterRandomSaturation>& s) {
  DescribePointType(s);
  s.Setting("MinSaturation", &PaintingFilterRandomSaturation::MinSaturation)
      .Range(0, 1)
      .Setting("MaxSaturation", &PaintingFilterRandomSaturation::MaxSaturation)
      .Range(0, 1)
      .NotAbove("MinSaturation", "MaxSaturation");
}

bool PaintingFilterRandomSaturation::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(
      PointType, [this](PaintingPoint& p) { p.PointColor.SetS(Random::Range(MinSaturation, MaxSaturation)); });
  return true;
}

void PaintingFilterRandomScale::Describe(NodeSchema<PaintingFilterRandomScale>& s) {
  DescribePointType(s);
  s.Setting("ScaleMax", &PaintingFilterRandomScale::ScaleMax)
      .AtLeast(0)
      .Setting("ScaleMin", &PaintingFilterRandomScale::ScaleMin)
      .AtLeast(0)
      .NotAbove("ScaleMin", "ScaleMax");
}

bool PaintingFilterRandomScale::FilterBody(PaintingBrushContext& context) {
  // The random fraction replaces the point's scale, so the line's scale must be multiplied back
  // in: a draw of 0.5 at line scale 2 gives 1. Unlike JitterScale, repeated visits do not
  // compound.
  const float lineScale = context.LineConfig().scale;
  context.ForEachUncopiedToCanvasPoint(
      PointType, [this, lineScale](PaintingPoint& p) { p.Scale = Random::Range(ScaleMin, ScaleMax) * lineScale; });
  return true;
}

}  // namespace FernHall::Games::Painting::Tools::Filters::Randomizers
