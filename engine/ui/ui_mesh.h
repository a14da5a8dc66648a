#pragma once
// UiMesh: the triangles a UI graphic draws, in its RectTransform's local
// space, with texture coordinates and vertex colours. Plain data, so a test
// can check geometry before pixels.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {

struct UiVertex {
  Vector3 position;  // local units of the RectTransform
  Vector2 uv;        // texture coordinates, (0, 0) bottom left
  Color32 color;
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, three per triangle

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void AddQuad(const Rect& pos, const Rect& uv, Color32 color);
  // A convex fan: the first vertex joined to each following pair.
  void AddFan(const std::vector<Vector2>& positions, const std::vector<Vector2>& uvs, Color32 color);
  // Total area of the triangles (local units squared); used to reason about fills.
  float Area() const;
};

}  // namespace Engine
