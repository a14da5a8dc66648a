#pragma once
// Graphic: the base of every drawn UI element (images, text). It belongs to
// the nearest Canvas above it, fills a UiMesh in its RectTransform's space,
// and answers the canvas's ray casts when it is a ray-cast target.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {

class Canvas;
class Material;
class RectTransform;
class Texture2D;

class Graphic : public Component {
 public:
  Color GetColor() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  // Only ray-cast targets take pointer events.
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool v) { m_raycastTarget = v; }
  // The material it draws with; none means the default UI material.
  Material* GetMaterial() const { return m_material.get(); }
  void SetMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); }
  const std::shared_ptr<Material>& SharedMaterial() const { return m_material; }

  RectTransform* GetRectTransform() const;
  // The nearest canvas above (or on) this object; none outside a canvas.
  Canvas* GetCanvas() const;
  // Fills `mesh` with the triangles to draw, in local units.
  virtual void PopulateMesh(UiMesh& mesh) const;
  // The texture the mesh samples; none draws the vertex colour alone.
  virtual Texture2D* MainTexture() const { return nullptr; }
  // Whether a world point (on the element's plane) hits this graphic.
  virtual bool Raycast(Vector3 worldPoint) const;
  // A multiplier set by the control that owns the graphic (a button's pressed look).
  Color Tint() const { return m_tint; }
  void SetTint(Color c) { m_tint = c; }
  // Colour times tint, with every canvas group's alpha above it applied.
  Color DrawColor() const;

 protected:
  void Awake() override;

 private:
  Color m_color = Color::white();
  Color m_tint = Color::white();
  bool m_raycastTarget = true;
  std::shared_ptr<Material> m_material;
};

}  // namespace Engine
