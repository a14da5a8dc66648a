/*
 * Tracks enabled colliders in one shared list and answers point and bounds queries for whatever
 * shape a derived class supplies. A world point is taken into the object's local space, stripped
 * of the offset and passed to ContainsLocal(); bounds run the other way, carrying LocalOutline()
 * out to the world.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics2d/detail/planar.h"

namespace Engine {
namespace {
// Weak, so a collider torn down without its OnDisable (a whole scene
// unloading) can never be reached through the registry.
std::vector<Ref<Collider2D>>& Registry() {
  static std::vector<Ref<Collider2D>> all;
  return all;
}

void Unregister(const Collider2D* c) {
  // Also sweeps out references whose collider is already gone.
  std::erase_if(Registry(), [c](const Ref<Collider2D>& r) { return !r || r.Get() == c; });
}
}  // namespace

std::vector<Collider2D*> Collider2D::All() {
  std::vector<Collider2D*> out;
  for (auto& r : Registry())
    if (Collider2D* c = r.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
  return out;
}

void Collider2D::OnEnable() { Registry().push_back(this); }
void Collider2D::OnDisable() { Unregister(this); }
void Collider2D::OnDestroy() { Unregister(this); }

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!IsActiveAndEnabled()) return false;
  Vector2 local;
  if (!detail::Planar::Of(*GetTransform()).ToLocal(worldPoint, local)) return false;
  // The offset comes off here, so shapes test points relative to their own origin.
  return ContainsLocal(local - m_offset);
}

Bounds Collider2D::GetBounds() const {
  detail::Planar p = detail::Planar::Of(*GetTransform());
  std::vector<Vector2> outline = LocalOutline();
  if (outline.empty()) return Bounds({p.t.x, p.t.y, p.z}, {0, 0, 0});
  Vector2 first = p.ToWorld(outline[0] + m_offset);
  // Seeded with a real outline point, because a default box would drag the world origin in.
  Bounds b({first.x, first.y, p.z}, {0, 0, 0});
  for (Vector2 v : outline) {
    Vector2 w = p.ToWorld(v + m_offset);
    b.Encapsulate(Vector3{w.x, w.y, p.z});
  }
  return b;
}

}  // namespace Engine
