/*
 * Sets each registered camera's half height from the screen's shape, so the layout's width stays
 * in view.
 */
#include "game/painting/painting_view_fitter.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace MFN::Painting {

void PaintingViewFitter::AddCamera(Engine::Camera* camera, float orthographicSize) {
  m_cameras.push_back({camera, orthographicSize});
  Fit();
}

float PaintingViewFitter::OrthographicSize(float wideSize, int screenWidth, int screenHeight) {
  // A screen without area has no aspect to divide by, so the wide size is used.
  if (screenWidth <= 0 || screenHeight <= 0) return wideSize;
  const float aspect = float(screenWidth) / float(screenHeight);
  // On a 768 x 1024 screen the aspect is 0.75, so a wide size of 5 becomes 5 * 1.333 / 0.75 =
  // 8.89. The half width is 6.67 either way.
  return aspect >= c_layoutAspect ? wideSize : wideSize * c_layoutAspect / aspect;
}

void PaintingViewFitter::Band(Engine::RectTransform& band, float height) {
  band.SetAnchorMin({0, 0.5f});
  band.SetAnchorMax({1, 0.5f});
  // The anchors already stretch across the parent, so a width delta of 0 means its full width.
  band.SetSizeDelta({0, height});
  band.SetAnchoredPosition({0, 0});
}

void PaintingViewFitter::Fit() {
  for (const Fitted& fitted : m_cameras)
    if (Engine::Camera* camera = fitted.camera.Get())
      camera->SetOrthographicSize(OrthographicSize(fitted.wideSize, Engine::Screen::Width(), Engine::Screen::Height()));
}

}  // namespace MFN::Painting
