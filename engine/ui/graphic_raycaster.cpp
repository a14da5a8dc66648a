/*
 * Turns a screen position into hits on the graphics of the canvas on the same object. Raycast
 * refreshes the layout, maps the position to one world point, tests each graphic against that
 * point and appends a result per hit.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/render/render_texture.h"  // camera.h needs it complete
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine {

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::EventCamera() const {
  Canvas* c = GetCanvas();
  return c ? c->EventCamera() : nullptr;
}

int GraphicRaycaster::SortOrderPriority() const {
  Canvas* c = GetCanvas();
  // A missing canvas ranks the same as one that is not an overlay.
  return c && c->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay ? c->SortingOrder() : INT_MIN;
}

int GraphicRaycaster::RenderOrderPriority() const {
  Canvas* c = GetCanvas();
  return c && c->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay ? INT_MAX : INT_MIN;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
  Canvas* canvas = GetCanvas();
  if (!canvas || !canvas->IsActiveAndEnabled()) return;
  canvas->UpdateLayout();  // elements created or moved this frame are hit where they will be drawn
  Vector3 world;
  if (!canvas->ScreenToWorld(data.position, world)) return;
  Camera* cam = canvas->EventCamera();
  std::vector<Graphic*> graphics = canvas->GraphicsInOrder();
  // The index in the canvas's list becomes the depth, and skipped graphics still use up a number:
  // if only the first and third of three are hit, their depths are 0 and 2.
  for (int depth = 0; depth < static_cast<int>(graphics.size()); ++depth) {
    Graphic* g = graphics[depth];
    if (!g->RaycastTarget() || !CanvasGroup::AllowsRaycasts(g->GetGameObject()) || !g->Raycast(world)) continue;
    RaycastResult r;
    r.gameObject = g->GetGameObject();
    r.depth = depth;
    r.sortingLayer = canvas->SortingLayer();
    r.sortingOrder = canvas->SortingOrder();
    r.worldPosition = world;
    // Measured to the graphic's own position along the camera's z axis, not to the hit point;
    // without an event camera the distance keeps its default.
    if (cam) r.distance = cam->GetTransform()->InverseTransformPoint(g->GetTransform()->Position()).z;
    out.push_back(r);
  }
}

}  // namespace Engine
