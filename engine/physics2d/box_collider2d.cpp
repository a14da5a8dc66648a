#include "engine/physics2d/box_collider2d.h"

#include <cmath>

namespace Engine {

// Edges count as inside, with a little slack for the rounding of rotations.
bool BoxCollider2D::ContainsLocal(Vector2 p) const {
  float x = std::fabs(m_size.x) / 2, y = std::fabs(m_size.y) / 2;
  return std::fabs(p.x) <= x * (1 + 1e-5f) + 1e-6f && std::fabs(p.y) <= y * (1 + 1e-5f) + 1e-6f;
}

std::vector<Vector2> BoxCollider2D::LocalOutline() const {
  float x = std::fabs(m_size.x) / 2, y = std::fabs(m_size.y) / 2;
  return {{-x, -y}, {-x, y}, {x, y}, {x, -y}};
}

}  // namespace Engine
