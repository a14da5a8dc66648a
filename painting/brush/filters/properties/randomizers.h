#pragma once
// Random variation of unstamped points, drawn from the engine's global
// generator. Preview points are visited on every pass, so each pass draws
// their values afresh.
#include "painting/brush/filters/point_type_filter.h"

namespace FernHall::Games::Painting::Tools::Filters::Randomizers {

// Replaces the offset with one of length at most Offset.
class PaintingFilterJitterPosition : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterJitterPosition>& s);
  float Offset = 5;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Multiplies the scale by a factor in ScaleMin..ScaleMax.
class PaintingFilterJitterScale : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterJitterScale>& s);
  float ScaleMax = 1;
  float ScaleMin = 0.1f;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

class PaintingFilterRandomBrightness : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterRandomBrightness>& s);
  float MinBrightness = 0.5f;
  float MaxBrightness = 1;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// At a line's start picks a random clipping-mask offset, which then drifts
// slowly along y. The offset is kept in the node between passes.
class PaintingFilterRandomClippingMaskOnBegining : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterRandomClippingMaskOnBegining>&) {}

 protected:
  bool FilterBody(PaintingBrushContext& context) override;

 private:
  Engine::Vector2 baseVector;
};

class PaintingFilterRandomColor : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterRandomColor>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

class PaintingFilterRandomHue : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterRandomHue>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Varies the colour each point already has by a little: its hue by up to
// HueRange either way (fractions of a turn, wrapping round) and its
// brightness by a factor in 1 - BrightnessRange .. 1 + BrightnessRange
// (kept within 0..1), so a chosen colour glitters without turning into
// another. The absolute RandomHue and RandomBrightness replace the colour.
class PaintingFilterVaryHueAndBrightness : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterVaryHueAndBrightness>& s);
  float HueRange = 0.04f;
  float BrightnessRange = 0.2f;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

class PaintingFilterRandomRotation : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterRandomRotation>& s);
  float MinAngle = 0;  // degrees
  float MaxAngle = 360;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

class PaintingFilterRandomSaturation : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterRandomSaturation>& s);
  float MinSaturation = 0.5f;
  float MaxSaturation = 1;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Sets the scale to a random ScaleMin..ScaleMax times the line's scale.
class PaintingFilterRandomScale : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterRandomScale>& s);
  float ScaleMax = 1;
  float ScaleMin = 0.1f;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::Randomizers
