#pragma once
// Physics2DRaycaster: lets the event system hit 2D colliders seen by the
// camera on the same object. Hits sort by the sorting keys of the renderer
// on the collider's object (or its sorting group), then by distance.
#include "engine/ui/base_raycaster.h"

namespace Engine {

class Physics2DRaycaster : public BaseRaycaster {
 public:
  // Layers the raycaster hits (a bit per layer), on top of the camera's culling mask.
  int eventMask = -1;

  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
  Camera* EventCamera() const override;
};

}  // namespace Engine
