#include "game/map/camera_drag_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/input/input.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"CameraDragController"};

namespace Fernhall {

using Engine::Input;
using Engine::Vector3;

namespace {
// The primary pointer: the first touch when there is one (the window reports
// the left mouse button as one too), otherwise the left mouse button.
struct Pointer {
  bool down = false;  // went down in this frame
  bool held = false;
  Vector3 position;
};
Pointer PrimaryPointer() {
  Pointer p;
  if (Input::TouchCount() > 0) {
    const Engine::Touch t = Input::GetTouch(0);
    p.down = t.phase == Engine::TouchPhase::Began;
    p.held = t.phase != Engine::TouchPhase::Ended && t.phase != Engine::TouchPhase::Canceled;
    p.position = {t.position.x, t.position.y, 0};
    return p;
  }
  p.down = Input::GetMouseButtonDown(0);
  p.held = Input::GetMouseButton(0);
  p.position = Input::MousePosition();
  return p;
}
}  // namespace

void CameraDragController::OnEnable() {
  Engine::Camera* camera = _camera.Get();
  MFN_WARN_FAIL_COND(!camera, kLog, "OnEnable: no camera is set.");
  _cameraTransform = camera->GetTransform();
  _cameraTargetPos = _cameraTransform->Position();
  _cameraZ = _cameraTargetPos.z;
  TakeExtents(*camera);
  if (!_boxColliderBounds) kLog.Warning("Start: Has not bounds collider. It probably should have.");
}

void CameraDragController::TakeExtents(const Engine::Camera& camera) {
  _camExtentVert = camera.OrthographicSize();
  _camExtentHoriz = camera.OrthographicSize() * static_cast<float>(Engine::Screen::Width()) /
                    static_cast<float>(Engine::Screen::Height());
  if (Engine::BoxCollider2D* box = _boxColliderBounds.Get()) _colliderBounds = box->GetBounds();
}

void CameraDragController::RefreshBounds() {
  Engine::Camera* camera = _camera.Get();
  if (!camera || !_cameraTransform) return;
  TakeExtents(*camera);
  if (_useBounds) ClampTarget();
}

void CameraDragController::ClampTarget() {
  const Vector3 lo = _colliderBounds.min(), hi = _colliderBounds.max();
  // Lower limit first: a box narrower than the view leaves the camera at the lower limit.
  if (_cameraTargetPos.x < lo.x + _camExtentHoriz)
    _cameraTargetPos.x = lo.x + _camExtentHoriz;
  else if (_cameraTargetPos.x > hi.x - _camExtentHoriz)
    _cameraTargetPos.x = hi.x - _camExtentHoriz;
  if (_cameraTargetPos.y < lo.y + _camExtentVert)
    _cameraTargetPos.y = lo.y + _camExtentVert;
  else if (_cameraTargetPos.y > hi.y - _camExtentVert)
    _cameraTargetPos.y = hi.y - _camExtentVert;
}

void CameraDragController::Update() {
  Engine::Camera* camera = _camera.Get();
  Engine::Transform* cameraTransform = _cameraTransform.Get();
  if (!camera || !cameraTransform) return;
  const Pointer pointer = PrimaryPointer();
  const Vector3 mouse = pointer.position;
  if (pointer.down) {
    _mouseOriginPos = {mouse.x, mouse.y, _cameraZ};
    _cameraOriginPos = cameraTransform->Position();
  }
  if (!pointer.held) return;
  // The view follows the finger by whole pixels, so the renderer can move
  // the last picture instead of drawing it again.
  const Vector3 moved{std::round(mouse.x - _mouseOriginPos.x), std::round(mouse.y - _mouseOriginPos.y), 0};
  Vector3 p0 = camera->ScreenToWorldPoint(_mouseOriginPos);
  Vector3 p1 = camera->ScreenToWorldPoint({_mouseOriginPos.x + moved.x, _mouseOriginPos.y + moved.y, _cameraZ});
  if (_dragX) _cameraTargetPos.x = p0.x - p1.x + _cameraOriginPos.x;
  if (_dragY) _cameraTargetPos.y = _cameraOriginPos.y + (p0.y - p1.y);
  _cameraTargetPos.z = _cameraZ;
  if (_useBounds) ClampTarget();
  // Stopped by the bounds, the view still moves by whole pixels (short of
  // the bound by less than one).
  const Vector3 from = cameraTransform->Position();
  const float pixelsPerUnit = static_cast<float>(Engine::Screen::Height()) / (2 * camera->OrthographicSize());
  auto whole = [&](float a, float b) {
    const float px = (b - a) * pixelsPerUnit, nearest = std::round(px);
    return a + (std::fabs(px - nearest) < 1e-3f ? nearest : std::trunc(px)) / pixelsPerUnit;
  };
  if (camera->OrthographicSize() > 0)
    _cameraTargetPos = {whole(from.x, _cameraTargetPos.x), whole(from.y, _cameraTargetPos.y), _cameraZ};
}

void CameraDragController::LateUpdate() {
  if (Engine::Transform* t = _cameraTransform.Get()) t->SetPosition(_cameraTargetPos);
}

}  // namespace Fernhall
