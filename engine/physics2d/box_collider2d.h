#pragma once
// BoxCollider2D: a rectangle of a given size centred on the offset.
#include "engine/physics2d/collider2d.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
 public:
  // Width and height in local units (negative values act as their magnitude).
  Vector2 Size() const { return m_size; }
  void SetSize(Vector2 size) { m_size = size; }

 protected:
  bool ContainsLocal(Vector2 local) const override;
  std::vector<Vector2> LocalOutline() const override;

 private:
  Vector2 m_size{1, 1};
};

}  // namespace Engine
