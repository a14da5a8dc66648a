/*
 * Casts a ray into the 2D physics world from the camera on the same object and turns each collider
 * it meets into a result with distance, hit point and sorting keys.
 */
#include "engine/ui/physics2d_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/render_texture.h"  // camera.h needs it complete
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"

namespace Engine {

Camera* Physics2DRaycaster::EventCamera() const { return GetComponent<Camera>(); }

void Physics2DRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
  Camera* cam = EventCamera();
  if (!cam || !cam->IsActiveAndEnabled()) return;
  // A screen position outside the camera's target sees nothing.
  if (data.position.x < 0 || data.position.y < 0 || data.position.x > cam->PixelWidth() ||
      data.position.y > cam->PixelHeight())
    return;
  Vector3 origin = cam->ScreenToWorldPoint({data.position.x, data.position.y, cam->NearClipPlane()});
  Vector3 forward = cam->GetTransform()->TransformDirection({0, 0, 1});
  // The ray starts on the near plane, so planes at 0.3 and 1000 leave a length of 999.7.
  float reach = cam->FarClipPlane() - cam->NearClipPlane();
  // A layer must be in both masks; the default eventMask of -1 has every bit set and leaves the
  // culling mask unchanged.
  for (const RaycastHit2D& hit : Physics2D::GetRayIntersectionAll(Ray(origin, forward), reach, cam->CullingMask() & eventMask)) {
    Collider2D* c = hit.collider.Get();
    if (!c) continue;
    RaycastResult r;
    r.gameObject = c->GetGameObject();
    r.distance = hit.distance;
    r.worldPosition = hit.point;
    // A sorting group takes precedence over the collider's own renderer; with neither, the result
    // keeps its default sorting keys.
    if (auto* group = c->GetGameObject()->GetComponentInParent<SortingGroup>()) {
      r.sortingLayer = group->SortingLayer();
      r.sortingOrder = group->SortingOrder();
    } else if (auto* renderer = c->GetComponent<Renderer>()) {
      r.sortingLayer = renderer->SortingLayer();
      r.sortingOrder = renderer->SortingOrder();
    }
    out.push_back(r);
  }
}

}  // namespace Engine
