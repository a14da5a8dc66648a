/*
 * Holds a list of closed paths and tests points against all of them together. Paths are edited by
 * index, and an empty list or one of short paths contains nothing.
 */
#include "engine/physics2d/polygon_collider2d.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PolygonCollider2D"};

namespace Engine {

void PolygonCollider2D::SetPathCount(int count) { m_paths.resize(count < 0 ? 0 : count); }

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
  MFN_WARN_FAIL_COND_V(index < 0 || index >= PathCount(), {}, kLog,
                       "GetPath: index " + std::to_string(index) + " is out of range on '" +
                           (GetGameObject() ? GetGameObject()->Name() : std::string()) + "' (" +
                           std::to_string(PathCount()) + " paths)");
  return m_paths[index];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  MFN_WARN_FAIL_COND(index < 0, kLog, "SetPath: index " + std::to_string(index) + " is negative");
  // Any paths added between the old end and index stay empty.
  if (index >= PathCount()) m_paths.resize(index + 1);
  m_paths[index] = std::move(points);
}

int PolygonCollider2D::TotalPointCount() const {
  int n = 0;
  for (const auto& p : m_paths) n += static_cast<int>(p.size());
  return n;
}

// Even-odd rule over every edge of every path: holes subtract. A point on an
// edge counts as inside.
bool PolygonCollider2D::ContainsLocal(Vector2 p) const {
  bool inside = false;
  for (const auto& path : m_paths) {
    size_t n = path.size();
    if (n < 3) continue;
    // j trails i and starts at the last point, so the path closes without repeating its first
    // point.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      Vector2 a = path[i], b = path[j];
      // On the segment a-b: collinear and within its box.
      float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      float len2 = (b - a).SqrMagnitude();
      // The dot product is zero or negative only when p lies between the ends: for (0, 0) to (4,
      // 0), p = (1, 0) gives 1 * -3 = -3.
      if (std::fabs(cross) <= 1e-6f * std::max(1.0f, len2) && Vector2::Dot(p - a, p - b) <= 0) return true;
      // Counts an edge only if exactly one end is above p, so a shared vertex is not counted twice
      // and a horizontal edge never reaches the division below.
      if ((a.y > p.y) != (b.y > p.y)) {
        float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x) inside = !inside;
      }
    }
  }
  return inside;
}

// Joins the paths without marking where each ends, which is enough for GetBounds().
std::vector<Vector2> PolygonCollider2D::LocalOutline() const {
  std::vector<Vector2> all;
  for (const auto& p : m_paths) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace Engine
