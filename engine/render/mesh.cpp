/*
 * Keeps a mesh's arrays and stamps each change with a fresh version number, so a cached draw can
 * tell that its mesh has changed. Only replacing vertices or clearing alters the bounds. The
 * arrays are not checked against each other, so they may be set in any order.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {
// Returned by reference for a channel out of range, so they must outlive the call.
const std::vector<Vector2> kNoUVs;
const std::vector<int> kNoTriangles;
}  // namespace

uint64_t Mesh::NextVersion() {
  static std::atomic<uint64_t> s_versions{0};
  // The atomic increment gives distinct values even across threads, starting at 1.
  return ++s_versions;
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
  m_vertices.assign(vertices.begin(), vertices.end());
  m_version = NextVersion();
  RecalculateBounds();
}

void Mesh::SetUVs(int channel, std::span<const Vector2> uvs) {
  if (channel < 0 || channel >= kUVChannels) return;
  m_uvs[channel].assign(uvs.begin(), uvs.end());
  m_version = NextVersion();
}

const std::vector<Vector2>& Mesh::UVs(int channel) const {
  return channel >= 0 && channel < kUVChannels ? m_uvs[channel] : kNoUVs;
}

void Mesh::SetColors(std::span<const Color> colors) {
  m_colors.assign(colors.begin(), colors.end());
  m_version = NextVersion();
}

void Mesh::SetTriangles(std::span<const int> triangles, int subMesh) {
  if (subMesh < 0) return;
  // Grows but never shrinks: setting sub-mesh 2 on a mesh with one list leaves sub-mesh 1 empty.
  if (subMesh >= int(m_subMeshes.size())) m_subMeshes.resize(size_t(subMesh) + 1);
  m_subMeshes[size_t(subMesh)].assign(triangles.begin(), triangles.end());
  m_version = NextVersion();
}

const std::vector<int>& Mesh::Triangles(int subMesh) const {
  return subMesh >= 0 && subMesh < int(m_subMeshes.size()) ? m_subMeshes[size_t(subMesh)] : kNoTriangles;
}

void Mesh::SetSubMeshCount(int count) {
  m_subMeshes.resize(size_t(std::max(count, 1)));
  m_version = NextVersion();
}

void Mesh::Clear() {
  m_vertices.clear();
  for (auto& uv : m_uvs) uv.clear();
  m_colors.clear();
  // The lists are emptied, not removed, so the sub-mesh count stays.
  for (auto& t : m_subMeshes) t.clear();
  m_bounds = Bounds();
  m_version = NextVersion();
}

void Mesh::RecalculateBounds() {
  if (m_vertices.empty()) {
    m_bounds = Bounds();
    return;
  }
  // Starting from a vertex and not from zero keeps the origin out of the box.
  Vector3 mn = m_vertices[0], mx = m_vertices[0];
  for (const Vector3& v : m_vertices) {
    mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
    mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
  }
  m_bounds.SetMinMax(mn, mx);
}

}  // namespace Engine
