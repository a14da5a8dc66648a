/*
 * Draws the mesh found through the MeshFilter on the same object, one Graphics call per sub-mesh,
 * and derives world bounds from the mesh's local box. Without a filter or mesh, Draw does nothing
 * and the bounds fall back to the base class.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

void MeshFilter::SetMesh(std::unique_ptr<Mesh> mesh) {
  m_owned = std::move(mesh);
  // Read from m_owned because the parameter is empty after the move.
  m_mesh = m_owned.get();
}

void MeshRenderer::SetSubMeshMaterials(std::vector<Material*> materials) {
  m_subMaterials.clear();
  for (Material* m : materials) m_subMaterials.emplace_back(m);
}

void MeshRenderer::Draw(const RenderView& view) {
  MeshFilter* filter = GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
  if (!mesh) return;
  Matrix4x4 matrix = GetTransform()->LocalToWorldMatrix();
  Material* material = SharedMaterial();
  for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
    // With two extra materials, sub-meshes 1, 2 and 3 pick entries 0, 1 and 1. Without extras the
    // shared material serves them all; a null material skips its sub-mesh.
    if (sub > 0 && !m_subMaterials.empty())
      material = m_subMaterials[size_t(std::min<int>(sub, int(m_subMaterials.size())) - 1)].Get();
    if (material) Graphics::DrawMesh(*mesh, matrix, *material, view, sub);
  }
}

Bounds MeshRenderer::GetBounds() const {
  MeshFilter* filter = GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
  if (!mesh) return Renderer::GetBounds();
  const Bounds& local = mesh->GetBounds();
  Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
  Bounds world(m.MultiplyPoint3x4(local.center), {});
  // Bits of i choose max or min per axis: 5 gives max x, min y, max z. All eight corners are
  // needed because rotation can make any of them the extreme.
  for (int i = 0; i < 8; ++i) {
    Vector3 corner{i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                   i & 4 ? local.max().z : local.min().z};
    world.Encapsulate(m.MultiplyPoint3x4(corner));
  }
  return world;
}

}  // namespace Engine
