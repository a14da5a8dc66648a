#pragma once
// MapViewFitter: keeps the map's allowed positions and the camera's drag
// area fitted to the screen's shape. The view never shows past the map's
// edge: the map's glide bounds and the camera's drag margin together leave
// at most the map's own size on screen, also after a resize or a switch to
// fullscreen. On a screen wider than the map the view zooms in to its
// width. A component of the map scene, living as long as it.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {
class BoxCollider2D;
class Camera;
}  // namespace Engine
namespace Fernhall {
class CameraDragController;
}

namespace MFN::Map {

class MapMover;

class MapViewFitter : public Engine::Component {
 public:
  Engine::Ref<MapMover> _mover;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Engine::BoxCollider2D> _dragArea;  // the box the camera's view stays inside
  Engine::Ref<Fernhall::CameraDragController> _drag;
  Engine::Vector2 _mapSize;        // world units
  float _orthographicSize = 5;     // the view's half height when the map is wide enough
  float _dragMargin = 0;           // how far the camera may be dragged off centre, world units

  // Fits everything to the current screen size.
  void Fit();

 protected:
  void Update() override;

 private:
  Engine::Vector2Int _fittedSize{0, 0};
};

}  // namespace MFN::Map
