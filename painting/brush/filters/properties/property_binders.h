#pragma once
// Binders: tie a point's colour or scale to the line's settings, the canvas,
// a fixed colour, or the speed of the stroke.
#include "painting/brush/filters/point_type_filter.h"

namespace FernHall::Games::Painting::Tools::Filters::PropertyBinders {

struct VelocityScaleProp {
  float Scale = 0;     // fraction of the unscaled swatch, 0.5 = 50 %
  float Velocity = 0;  // pixels per second
};

// The value at `velocity` on the ramp Min..Max: Min's below Min.Velocity,
// Max's above Max.Velocity, linear between.
float VelocityRamp(float velocity, float minVelocity, float minValue, float maxVelocity, float maxValue);

class PaintingFilterBindColorToDefaultCanvasColor : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindColorToDefaultCanvasColor>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

class PaintingFilterBindColorToLineConfig : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindColorToLineConfig>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

class PaintingFilterBindColorToSetColor : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindColorToSetColor>& s);
  PaintingPointColor m_colour = PaintingPointColor::White();

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Shifts the hue by an amount that grows with the stroke's speed.
class PaintingFilterBindHueOffsetToVelocity : public PaintingPointTypeFilter {
 public:
  struct VelocityHueProp {
    float Hue = 0;       // hue offset, fraction of a turn
    float Velocity = 0;  // pixels per second
  };
  static void Describe(NodeSchema<PaintingFilterBindHueOffsetToVelocity>& s);
  VelocityHueProp Min{0, 500};
  VelocityHueProp Max{0.1f, 1000};

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

class PaintingFilterBindScaleToLineConfig : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindScaleToLineConfig>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Fast strokes draw smaller stamps.
class PaintingFilterBindScaleToVelocity : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterBindScaleToVelocity>& s);
  VelocityScaleProp Min{1, 500};
  VelocityScaleProp Max{0.1f, 10000};

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::PropertyBinders

namespace FernHall::Games::Painting::Tools {
template <>
struct SettingCodec<Filters::PropertyBinders::VelocityScaleProp> {
  using P = Filters::PropertyBinders::VelocityScaleProp;
  static std::string Type() { return "VelocityScaleProp"; }
  static nlohmann::json Write(const P& p) { return {{"Scale", FloatJson(p.Scale)}, {"Velocity", FloatJson(p.Velocity)}}; }
  static bool Read(const nlohmann::json& j, P& p) {
    return ReadNumberRecord(j, {{"Scale", &p.Scale}, {"Velocity", &p.Velocity}});
  }
};
template <>
struct SettingCodec<Filters::PropertyBinders::PaintingFilterBindHueOffsetToVelocity::VelocityHueProp> {
  using P = Filters::PropertyBinders::PaintingFilterBindHueOffsetToVelocity::VelocityHueProp;
  static std::string Type() { return "VelocityHueProp"; }
  static nlohmann::json Write(const P& p) { return {{"Hue", FloatJson(p.Hue)}, {"Velocity", FloatJson(p.Velocity)}}; }
  static bool Read(const nlohmann::json& j, P& p) {
    return ReadNumberRecord(j, {{"Hue", &p.Hue}, {"Velocity", &p.Velocity}});
  }
};
}  // namespace FernHall::Games::Painting::Tools
