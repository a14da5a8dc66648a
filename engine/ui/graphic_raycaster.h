#pragma once
// GraphicRaycaster: finds the canvas's ray-cast-target graphics under a
// screen position, for the event system. Lives on the canvas object.
#include "engine/ui/base_raycaster.h"

namespace Engine {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
 public:
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
  Camera* EventCamera() const override;
  // Overlays sort above every camera's hits, by their sorting order.
  int SortOrderPriority() const override;
  int RenderOrderPriority() const override;

 private:
  Canvas* GetCanvas() const;
};

}  // namespace Engine
