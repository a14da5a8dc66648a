#include "game/map/camera_drag_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace Fernhall {

using Engine::Input;
using Engine::Vector3;

void CameraDragController::OnEnable() {
  Engine::Camera* camera = _camera.Get();
  if (!camera) {
    Engine::Log::Warning("[CameraDragController] OnEnable: no camera is set.");
    return;
  }
  _cameraTransform = camera->GetTransform();
  _cameraTargetPos = _cameraTransform->Position();
  _cameraZ = _cameraTargetPos.z;
  _camExtentVert = camera->OrthographicSize();
  _camExtentHoriz = camera->OrthographicSize() * static_cast<float>(Engine::Screen::Width()) /
                    static_cast<float>(Engine::Screen::Height());
  if (Engine::BoxCollider2D* box = _boxColliderBounds.Get())
    _colliderBounds = box->GetBounds();
  else
    Engine::Log::Warning("[CameraDragController] Start: Has not bounds collider. It probably should have.");
}

void CameraDragController::Update() {
  Engine::Camera* camera = _camera.Get();
  Engine::Transform* cameraTransform = _cameraTransform.Get();
  if (!camera || !cameraTransform) return;
  Vector3 mouse = Input::MousePosition();
  if (Input::GetMouseButtonDown(0)) {
    _mouseOriginPos = {mouse.x, mouse.y, _cameraZ};
    _cameraOriginPos = cameraTransform->Position();
  }
  if (!Input::GetMouseButton(0)) return;
  Vector3 p0 = camera->ScreenToWorldPoint(_mouseOriginPos);
  Vector3 p1 = camera->ScreenToWorldPoint({mouse.x, mouse.y, _cameraZ});
  if (_dragX) _cameraTargetPos.x = p0.x - p1.x + _cameraOriginPos.x;
  if (_dragY) _cameraTargetPos.y = _cameraOriginPos.y + (p0.y - p1.y);
  _cameraTargetPos.z = _cameraZ;
  if (_useBounds) {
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
}

void CameraDragController::LateUpdate() {
  if (Engine::Transform* t = _cameraTransform.Get()) t->SetPosition(_cameraTargetPos);
}

}  // namespace Fernhall
