/*
 * Replaces or shifts the colour or scale of points not yet copied to the canvas, taking the new
 * value from the canvas, the line's settings, a fixed colour or each point's velocity. A
 * FilterBody reads a value shared by the points once, then visits the points of the node's
 * PointType. The hue binder builds on the colour a point already has; the others overwrite, so
 * among those that set the same property the last to run wins.
 */
#include "painting/brush/filters/properties/property_binders.h"

#include "painting/brush/painting_brush_context.h"
#include "painting/brush/utils/math_util.h"

namespace FernHall::Games::Painting::Tools::Filters::PropertyBinders {

float VelocityRamp(float v, float minVelocity, float minValue, float maxVelocity, float maxValue) {
  // Both end checks include equality, so for ordinary numbers the division is reached only when
  // minVelocity < v < maxVelocity and the divisor is above zero. Equal or reversed velocities turn
  // the ramp into a step: minValue up to minVelocity, maxValue beyond it.
  if (v <= minVelocity) return minValue;
  if (v >= maxVelocity) return maxValue;
  return minValue + (v - minVelocity) * (maxValue - minValue) / (maxVelocity - minVelocity);
}

void PaintingFilterBindColorToDefaultCanvasColor::Describe(NodeSchema<PaintingFilterBindColorToDefaultCanvasColor>& s) {
  DescribePointType(s);
}

bool PaintingFilterBindColorToDefaultCanvasColor::FilterBody(PaintingBrushContext& context) {
  const Engine::Color bg = context.Canvas()->defaultBGColor();
  context.ForEachUncopiedToCanvasPoint(PointType, [&bg](PaintingPoint& p) { p.PointColor.SetColor(bg); });
  return true;
}

void PaintingFilterBindColorToLineConfig::Describe(NodeSchema<PaintingFilterBindColorToLineConfig>& s) {
  DescribePointType(s);
}

bool PaintingFilterBindColorToLineConfig::FilterBody(PaintingBrushContext& context) {
  const PaintingPointColor& c = context.LineConfig().pointColor;
  context.ForEachUncopiedToCanvasPoint(PointType, [&c](PaintingPoint& p) { p.PointColor.CopyFrom(c); });
  return true;
}

void PaintingFilterBindColorToSetColor::Describe(NodeSchema<PaintingFilterBindColorToSetColor>& s) {
  s.Setting("m_colour", &PaintingFilterBindColorToSetColor::m_colour);
  DescribePointType(s);
}

bool PaintingFilterBindColorToSetColor::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(PointType, [this](PaintingPoint& p) { p.PointColor.CopyFrom(m_colour); });
  return true;
}

void PaintingFilterBindHueOffsetToVelocity::Describe(NodeSchema<PaintingFilterBindHueOffsetToVelocity>& s) {
  DescribePointType(s);
  s.Setting("Min", &PaintingFilterBindHueOffsetToVelocity::Min).Setting("Max", &PaintingFilterBindHueOffsetToVelocity::Max);
}

bool PaintingFilterBindHueOffsetToVelocity::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(PointType, [this](PaintingPoint& p) {
    float h = VelocityRamp(p.Velocity, Min.Velocity, Min.Hue, Max.Velocity, Max.Hue);
    // With the defaults, 750 pixels per second gives 250 * 0.1 / 500 = 0.05; added to 0.98 that is
    // 1.03, past a full turn, hence LoopValue. A point visited again is shifted again unless its
    // colour is set afresh first.
    p.PointColor.SetH(Utils::MathUtil::LoopValue(h + p.PointColor.H(), 0, 1));
  });
  return true;
}

void PaintingFilterBindScaleToLineConfig::Describe(NodeSchema<PaintingFilterBindScaleToLineConfig>& s) {
  DescribePointType(s);
}

bool PaintingFilterBindScaleToLineConfig::FilterBody(PaintingBrushContext& context) {
  const float scale = context.LineConfig().scale;
  context.ForEachUncopiedToCanvasPoint(PointType, [scale](PaintingPoint& p) { p.Scale = scale; });
  return true;
}

void PaintingFilterBindScaleToVelocity::Describe(NodeSchema<PaintingFilterBindScaleToVelocity>& s) {
  DescribePointType(s);
  s.Setting("Min", &PaintingFilterBindScaleToVelocity::Min).Setting("Max", &PaintingFilterBindScaleToVelocity::Max);
}

bool PaintingFilterBindScaleToVelocity::FilterBody(PaintingBrushContext& context) {
  const float lineScale = context.LineConfig().scale;
  context.ForEachUncopiedToCanvasPoint(PointType, [this, lineScale](PaintingPoint& p) {
    // The ramp gives a fraction, so the line's scale still has to be applied. With the defaults,
    // 5250 pixels per second gives 1 - 4750 * 0.9 / 9500 = 0.55, and a line scale of 2 makes it
    // 1.1.
    p.Scale = VelocityRamp(p.Velocity, Min.Velocity, Min.Scale, Max.Velocity, Max.Scale) * lineScale;
  });
  return true;
}

}  // namespace FernHall::Games::Painting::Tools::Filters::PropertyBinders
