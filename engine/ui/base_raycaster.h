#pragma once
// BaseRaycaster: a component that finds what lies under a screen position
// for the event system (UI graphics of a canvas, 2D colliders seen by a
// camera). Enabled raycasters register themselves with the event system.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_data.h"

namespace Engine {

class Camera;

class BaseRaycaster : public Component {
 public:
  // Appends the hits under `data.position`, in any order.
  virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) = 0;
  // The camera whose view the hits come from; none for screen overlays.
  virtual Camera* EventCamera() const { return nullptr; }
  // Priorities between raycasters when their cameras do not decide (higher first).
  virtual int SortOrderPriority() const { return INT_MIN; }
  virtual int RenderOrderPriority() const { return INT_MIN; }

  // Enabled raycasters, in the order they were enabled.
  static std::vector<BaseRaycaster*> All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
