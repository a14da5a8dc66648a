#pragma once
// MeshFilter holds the mesh of its object (weakly, or owning one it was
// given); MeshRenderer draws that mesh with its materials, one per sub-mesh
// (the last material repeats for further sub-meshes).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace Engine {

class Mesh;

class MeshFilter : public Component {
 public:
  Mesh* SharedMesh() const { return m_mesh.Get(); }
  void SetSharedMesh(Mesh* mesh) { m_mesh = mesh; m_owned.reset(); }
  // Takes ownership: the mesh lives as long as the filter (or until replaced).
  void SetMesh(std::unique_ptr<Mesh> mesh);

 private:
  Ref<Mesh> m_mesh;
  std::unique_ptr<Mesh> m_owned;
};

class MeshRenderer : public Renderer {
 public:
  // Lighting switches kept for scene set-up; the unlit rasterizer ignores them.
  bool castShadows = false;
  bool receiveShadows = false;
  bool useLightProbes = false;
  bool useReflectionProbes = false;

  void Draw(const RenderView& view) override;
  Bounds GetBounds() const override;
  // Extra materials for sub-meshes 1.. (sub-mesh 0 uses the shared material).
  void SetSubMeshMaterials(std::vector<Material*> materials);

 private:
  std::vector<Ref<Material>> m_subMaterials;
};

}  // namespace Engine
