#include "game/map/map_view_fitter.h"

#include <algorithm>

#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/map/camera_drag_controller.h"
#include "game/map/map_mover.h"

namespace MFN::Map {

void MapViewFitter::Update() {
  if (_fittedSize.x != Engine::Screen::Width() || _fittedSize.y != Engine::Screen::Height()) Fit();
}

void MapViewFitter::Fit() {
  const int width = Engine::Screen::Width(), height = Engine::Screen::Height();
  _fittedSize = {width, height};
  if (width <= 0 || height <= 0) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The view's half size: the set height, lowered when the screen is so wide
  // that the map's width would not fill it.
  const float halfH = std::min(_orthographicSize, _mapSize.x / 2 / aspect);
  const float halfW = halfH * aspect;
  if (Engine::Camera* camera = _camera.Get()) camera->SetOrthographicSize(halfH);
  // What the map may show beyond the view is shared between the camera's
  // drag (up to _dragMargin) and the map's own movement (the rest).
  const float slackX = std::max(0.0f, _mapSize.x / 2 - halfW), slackY = std::max(0.0f, _mapSize.y / 2 - halfH);
  const float dragX = std::min(_dragMargin, slackX), dragY = std::min(_dragMargin, slackY);
  if (MapMover* mover = _mover.Get()) {
    mover->_bounds = {-(slackX - dragX), slackX - dragX, -(slackY - dragY), slackY - dragY};
    mover->_pixelsPerUnit = static_cast<float>(height) / (2 * halfH);
    mover->KeepInsideBounds();
  }
  if (Engine::BoxCollider2D* box = _dragArea.Get()) box->SetSize({2 * (halfW + dragX), 2 * (halfH + dragY)});
  if (Fernhall::CameraDragController* drag = _drag.Get()) drag->RefreshBounds();
}

}  // namespace MFN::Map
