#pragma once
// Collider2D: the base of the 2D shapes used as touch areas and bounds. A
// collider lies in the plane z = its object's world z, shaped in its
// object's local x/y and carried by the object's position, rotation and
// scale (parents included). Only colliders that are enabled on active
// objects take part in queries. Owned by its GameObject.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {

class Collider2D : public Component {
 public:
  // Shift of the shape from the object's origin, in local units.
  Vector2 Offset() const { return m_offset; }
  void SetOffset(Vector2 offset) { m_offset = offset; }

  // Whether a world-space point (x, y; z ignored) lies inside the shape,
  // edges included. Always false while the collider is disabled or inactive.
  bool OverlapPoint(Vector2 worldPoint) const;
  // The world-space box around the shape (z extent 0, at the collider's plane).
  Bounds GetBounds() const;

  // Enabled colliders on active objects, in the order they were enabled.
  static std::vector<Collider2D*> All();

 protected:
  // Local-space test (offset not yet removed) and local-space outline points.
  virtual bool ContainsLocal(Vector2 local) const = 0;
  virtual std::vector<Vector2> LocalOutline() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Vector2 m_offset;
};

}  // namespace Engine
