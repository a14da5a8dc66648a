#pragma once
// CameraDragController: pans an orthographic camera by dragging with the
// primary pointer, keeping its view inside a box collider's bounds. A
// component of the scene it pans.
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {
class Camera;
class BoxCollider2D;
}  // namespace Engine

namespace Fernhall {

class CameraDragController : public Engine::Component {
 public:
  Engine::Ref<Engine::Camera> _camera;
  bool _dragX = true;
  bool _dragY = true;
  Engine::Ref<Engine::BoxCollider2D> _boxColliderBounds;  // the area the view stays inside
  bool _useBounds = true;

  Engine::Vector3 CameraTargetPos() const { return _cameraTargetPos; }
  // Takes the view's extents and the box's bounds again (after the screen or
  // the box changed size) and brings the camera back inside them.
  void RefreshBounds();

 protected:
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void TakeExtents(const Engine::Camera& camera);
  void ClampTarget();

  Engine::Ref<Engine::Transform> _cameraTransform;
  Engine::Vector3 _mouseOriginPos;
  Engine::Vector3 _cameraOriginPos;
  Engine::Vector3 _cameraTargetPos;
  Engine::Bounds _colliderBounds;
  float _camExtentVert = 0;
  float _camExtentHoriz = 0;
  float _cameraZ = 0;
};

}  // namespace Fernhall
