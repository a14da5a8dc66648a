#pragma once
// PolygonCollider2D: one or more closed paths in local units. A point is
// inside when it is enclosed an odd number of times, so a path inside
// another one cuts a hole. A new collider has no paths and overlaps nothing.
#include <vector>

#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite.h"

namespace Engine {

class PolygonCollider2D : public Collider2D {
 public:
  int PathCount() const { return static_cast<int>(m_paths.size()); }
  // Growing the count adds empty paths; shrinking drops the last ones.
  void SetPathCount(int count);
  // A copy of path `index`; empty (and a warning) when out of range.
  std::vector<Vector2> GetPath(int index) const;
  // Sets path `index`, adding paths up to it when needed; a negative index is refused with a warning.
  void SetPath(int index, std::vector<Vector2> points);
  int TotalPointCount() const;
  // Replaces every path with the sprite's physics outlines (local units around
  // its pivot), as a touch area shaped like the sprite's opaque pixels.
  void SetPathsFromSprite(const Sprite& sprite);

 protected:
  bool ContainsLocal(Vector2 local) const override;
  std::vector<Vector2> LocalOutline() const override;

 private:
  std::vector<std::vector<Vector2>> m_paths;
};

// Inline so that only callers, who hold a sprite anyway, link the renderer.
inline void PolygonCollider2D::SetPathsFromSprite(const Sprite& sprite) {
  int count = sprite.GetPhysicsShapeCount();
  SetPathCount(count);
  std::vector<Vector2> points;
  for (int i = 0; i < count; ++i) {
    points.clear();
    sprite.GetPhysicsShape(i, points);
    SetPath(i, points);
  }
}

}  // namespace Engine
