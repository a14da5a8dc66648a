#pragma once
// CanvasScaler: sets its canvas's scale factor so a layout made for a
// reference resolution fits other screens, matching width, height or a blend.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

class Canvas;

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;                      // ConstantPixelSize
  Vector2 referenceResolution{800, 600};      // ScaleWithScreenSize, pixels
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;               // 0 = match width, 1 = match height

  // The scale factor for a screen of this size.
  float ScaleFactorFor(Vector2 screen) const;
  void Apply(Canvas& canvas, Vector2 screen) const;
};

}  // namespace Engine
