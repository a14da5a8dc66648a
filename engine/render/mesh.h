#pragma once
// Mesh: vertex positions, four texture-coordinate sets, vertex colours and
// triangle lists (one per sub-mesh). Setters copy into the mesh's own arrays,
// reusing their capacity, so rewriting a dynamic mesh allocates nothing once
// it has reached its size.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {

class Mesh : public Object {
 public:
  static constexpr int kUVChannels = 4;

  Mesh() = default;

  void SetVertices(std::span<const Vector3> vertices);
  const std::vector<Vector3>& Vertices() const { return m_vertices; }
  int VertexCount() const { return int(m_vertices.size()); }

  // channel 0..3 (uv, uv2, uv3, uv4). Others are ignored.
  void SetUVs(int channel, std::span<const Vector2> uvs);
  const std::vector<Vector2>& UVs(int channel) const;

  void SetColors(std::span<const Color> colors);
  const std::vector<Color>& Colors() const { return m_colors; }

  // Triangles as index triples into the vertices; indices out of range are
  // skipped when drawing.
  void SetTriangles(std::span<const int> triangles, int subMesh = 0);
  const std::vector<int>& Triangles(int subMesh = 0) const;
  int SubMeshCount() const { return int(m_subMeshes.size()); }
  void SetSubMeshCount(int count);

  // Dynamic meshes are rewritten often (stamps); the flag is a hint.
  void MarkDynamic() { m_dynamic = true; }
  bool IsDynamic() const { return m_dynamic; }

  void Clear();  // drops every array but keeps their capacity
  void RecalculateBounds();

  // Changes with every setter and Clear. Versions come from one counter for
  // every mesh, so no two contents ever share one: a draw kept by version
  // knows its mesh is what it was.
  uint64_t Version() const { return m_version; }
  const Bounds& GetBounds() const { return m_bounds; }

 private:
  std::vector<Vector3> m_vertices;
  std::vector<Vector2> m_uvs[kUVChannels];
  std::vector<Color> m_colors;
  std::vector<std::vector<int>> m_subMeshes{1};
  Bounds m_bounds;
  bool m_dynamic = false;
  uint64_t m_version = NextVersion();
  static uint64_t NextVersion();
};

}  // namespace Engine
