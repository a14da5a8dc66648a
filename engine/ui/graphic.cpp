/*
 * Gives a UI element its default look and hit area: one quad over its rectangle in the colour from
 * DrawColor, and a hit test against that same rectangle.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void Graphic::Awake() { EnsureRectTransform(GetGameObject()); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetGameObject() ? GetGameObject()->GetComponentInParent<Canvas>() : nullptr; }

void Graphic::PopulateMesh(UiMesh& mesh) const {
  mesh.Clear();
  // Without a RectTransform the mesh stays empty, since it was cleared first.
  if (RectTransform* rt = GetRectTransform()) mesh.AddQuad(rt->GetRect(), Rect(0, 0, 1, 1), Color32(DrawColor()));
}

bool Graphic::Raycast(Vector3 worldPoint) const {
  RectTransform* rt = GetRectTransform();
  return rt && rt->ContainsWorldPoint(worldPoint);
}

Color Graphic::DrawColor() const {
  Color c = m_color * m_tint;
  // Only alpha takes the group factor: a colour alpha of 0.5 under a group alpha of 0.5 draws at
  // 0.25.
  c.a *= CanvasGroup::EffectiveAlpha(GetGameObject());
  return c;
}

}  // namespace Engine
