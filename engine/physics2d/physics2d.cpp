#include "engine/physics2d/physics2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics2d/detail/planar.h"
#include "engine/render/material.h"  // renderer.h keeps a unique_ptr of it
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"

namespace Engine {
namespace {
bool InMask(const Collider2D* c, int mask) {
  int layer = c->GetGameObject()->Layer();
  return layer < 0 || layer > 31 || (mask & (1u << layer)) != 0;
}

float PlaneZ(const Collider2D* c) { return detail::Planar::Of(*c->GetTransform()).z; }

// Where the collider's picture sorts (sorting layer, then order; drawn later
// is in front): its sorting group, else its own renderer, else (0, 0).
std::pair<int, int> SortKey(const Collider2D* c) {
  GameObject* go = c->GetGameObject();
  if (auto* group = go->GetComponentInParent<SortingGroup>()) return {group->SortingLayer(), group->SortingOrder()};
  if (auto* r = go->GetComponent<Renderer>()) return {r->SortingLayer(), r->SortingOrder()};
  return {0, 0};
}

// Nearest first; at the same depth, whatever is drawn on top first.
template <class T>
void SortFrontFirst(std::vector<T>& items) {
  std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.sort > b.sort;
  });
}

struct Found {
  float depth;
  std::pair<int, int> sort;
  Collider2D* collider;
  Vector3 point;
};
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Found> found;
  for (Collider2D* c : Collider2D::All())
    if (InMask(c, layerMask) && c->OverlapPoint(point)) {
      float z = PlaneZ(c);
      found.push_back({z, SortKey(c), c, {point.x, point.y, z}});
    }
  SortFrontFirst(found);
  std::vector<Collider2D*> out;
  for (auto& f : found) out.push_back(f.collider);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  std::vector<Found> found;
  if (std::fabs(ray.direction.z) < 1e-9f) return {};
  for (Collider2D* c : Collider2D::All()) {
    if (!InMask(c, layerMask)) continue;
    // Where the ray crosses the collider's plane, if ahead of the origin and in reach.
    float along = (PlaneZ(c) - ray.origin.z) / ray.direction.z;
    if (along < 0 || along > distance) continue;
    Vector3 at = ray.GetPoint(along);
    if (c->OverlapPoint({at.x, at.y})) found.push_back({along, SortKey(c), c, at});
  }
  SortFrontFirst(found);
  std::vector<RaycastHit2D> hits;
  for (auto& f : found) {
    RaycastHit2D hit;
    hit.collider = f.collider;
    hit.point = f.point;
    hit.distance = f.depth;
    hits.push_back(hit);
  }
  return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  auto hits = GetRayIntersectionAll(ray, distance, layerMask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace Engine
