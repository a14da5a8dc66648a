#pragma once
// Renderer: the base of everything a camera draws (mesh, sprite and UI
// renderers, particle systems). Enabled renderers on active objects register
// themselves; each camera draws those whose layer is in its culling mask,
// sorted by sorting layer, then sorting order, then distance (far first),
// then registration order. A SortingGroup on the object or an ancestor sorts
// its renderers together, at the group's layer and order.
//
// To draw something new, derive from Renderer and implement Draw: it is
// called with the camera's view and draws with Graphics::DrawMesh (or any
// span-level code) into view.target.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/render/render_view.h"

namespace Engine {

class Material;
class SortingGroup;

class Renderer : public Component {
 public:
  ~Renderer() override;

  int SortingLayer() const { return m_sortingLayer; }  // lower draws first
  void SetSortingLayer(int layer) { m_sortingLayer = layer; }
  int SortingOrder() const { return m_sortingOrder; }  // within a layer, lower draws first
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  // The shared material (not owned), or the renderer's own copy once
  // GetMaterial() made one.
  Material* SharedMaterial() const;
  void SetSharedMaterial(Material* material);
  // The renderer's own copy of its material (made on first call, owned).
  Material* GetMaterial();

  // Whether the camera should draw it (layer in the culling mask by default).
  virtual bool IsVisibleTo(const Camera& camera) const;
  // Draws into view.target with view's matrices.
  virtual void Draw(const RenderView& view) = 0;
  // World-space bounds (for sorting by distance and for culling by callers).
  virtual Bounds GetBounds() const;

  // Enabled renderers on active objects, in registration order.
  static std::vector<Renderer*> All();
  // Renderers a camera draws, in drawing order.
  static std::vector<Renderer*> SortedFor(const Camera& camera);

 protected:
  Renderer() = default;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_sortingLayer = 0;
  int m_sortingOrder = 0;
  Ref<Material> m_sharedMaterial;
  std::unique_ptr<Material> m_ownMaterial;
  int64_t m_registration = 0;
};

}  // namespace Engine
