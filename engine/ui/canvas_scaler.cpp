/*
 * Works out how many screen pixels one canvas unit covers and stores the result in the canvas.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace Engine {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // Zero or negative sizes fall back to 1, so the divisions and log2 below get positive values.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float sx = screen.x / referenceResolution.x;
  float sy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blend in log space, so halfway between a 2x and a 0.5x match is 1x.
      float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // A 3840x1080 screen against a 1920x1080 reference has sx 2 and sy 1: t 0.5 yields about
      // 1.41, where Expand gives 1 and Shrink 2.
      return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
    }
  }
}

void CanvasScaler::Apply(Canvas& canvas, Vector2 screen) const { canvas.SetScaleFactor(ScaleFactorFor(screen)); }

}  // namespace Engine
