#pragma once
// Physics2D: point and ray queries over the enabled 2D colliders.
// Front-most first means nearest the camera: cameras look along +z, so the
// smaller z (or the shorter distance along the ray) comes first; at the same
// depth, the one whose picture is drawn on top (higher sorting layer, then
// order, of its sorting group or renderer), then the order they were enabled in.
#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/polygon_collider2d.h"

namespace Engine {

struct RaycastHit2D {
  Ref<Collider2D> collider;  // none when nothing was hit
  Vector3 point;             // where the ray meets the collider's plane, world space
  float distance = 0;        // along the ray from its origin, world units
  explicit operator bool() const { return static_cast<bool>(collider); }
};

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;
  // Layers are the GameObject's layer numbers 0..31; a mask bit per layer.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
  // Every collider containing the point, ordered by ascending z.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kAllLayers);
  // Every collider the ray passes through within `distance`, nearest first.
  // A ray parallel to the colliders' planes hits none.
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = INFINITY,
                                                         int layerMask = kAllLayers);
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = INFINITY, int layerMask = kAllLayers);
};

}  // namespace Engine
