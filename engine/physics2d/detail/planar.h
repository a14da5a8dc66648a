#pragma once
// The 2D part of an object's local-to-world matrix: world.xy = A * local + t.
// Colliders are flat, so x/y of the full matrix is all a 2D query needs.
#include "engine/core/transform.h"

namespace Engine::detail {

struct Planar {
  float a = 1, b = 0, c = 0, d = 1;  // row-major 2x2
  Vector2 t;
  float z = 0;  // world z of the object's origin: the collider's plane

  static Planar Of(const Transform& tr) {
    Matrix4x4 m = tr.LocalToWorldMatrix();
    return {m(0, 0), m(0, 1), m(1, 0), m(1, 1), {m(0, 3), m(1, 3)}, m(2, 3)};
  }
  Vector2 ToWorld(Vector2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
  // False when the shape is squashed flat (a zero scale): nothing lies inside it.
  bool ToLocal(Vector2 w, Vector2& out) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    Vector2 q = w - t;
    out = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
    return true;
  }
};

}  // namespace Engine::detail
