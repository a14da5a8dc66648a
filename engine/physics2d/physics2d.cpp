#include "engine/physics2d/physics2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics2d/detail/planar.h"

namespace Engine {
namespace {
bool InMask(const Collider2D* c, int mask) {
  int layer = c->GetGameObject()->Layer();
  return layer < 0 || layer > 31 || (mask & (1u << layer)) != 0;
}

float PlaneZ(const Collider2D* c) { return detail::Planar::Of(*c->GetTransform()).z; }
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<std::pair<float, Collider2D*>> found;
  for (Collider2D* c : Collider2D::All())
    if (InMask(c, layerMask) && c->OverlapPoint(point)) found.emplace_back(PlaneZ(c), c);
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Collider2D*> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  if (std::fabs(ray.direction.z) < 1e-9f) return hits;
  for (Collider2D* c : Collider2D::All()) {
    if (!InMask(c, layerMask)) continue;
    // Where the ray crosses the collider's plane, if ahead of the origin and in reach.
    float along = (PlaneZ(c) - ray.origin.z) / ray.direction.z;
    if (along < 0 || along > distance) continue;
    Vector3 at = ray.GetPoint(along);
    if (!c->OverlapPoint({at.x, at.y})) continue;
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = at;
    hit.distance = along;
    hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  auto hits = GetRayIntersectionAll(ray, distance, layerMask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace Engine
