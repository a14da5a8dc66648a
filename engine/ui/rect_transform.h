#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's
// rectangle by anchors, pivot, anchored position and size delta. It lives on
// the same GameObject as the object's Transform and drives that Transform's
// local x and y (z, rotation and scale stay the object's own), so UI elements
// are ordinary scene objects for rendering, tweens and hit tests.
#include <array>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {

class RectTransform : public Component {
 public:
  // Anchors are fractions of the parent rectangle (0 = left/bottom, 1 = right/top).
  Vector2 AnchorMin() const { return m_anchorMin; }
  void SetAnchorMin(Vector2 v);
  Vector2 AnchorMax() const { return m_anchorMax; }
  void SetAnchorMax(Vector2 v);
  // Pivot as a fraction of the own rectangle; positions and scaling centre on it.
  Vector2 Pivot() const { return m_pivot; }
  void SetPivot(Vector2 v);
  // Pivot position relative to the anchor reference point, in parent units.
  Vector2 AnchoredPosition() const { return m_anchoredPosition; }
  void SetAnchoredPosition(Vector2 v);
  // Size minus the anchors' span: with equal anchors this is the size itself.
  Vector2 SizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(Vector2 v);
  // Sets the size along the stretched axis span, keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local space (its origin is the pivot).
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().size(); }
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  std::array<Vector3, 4> GetLocalCorners() const;

  // The rectangle this one is laid out in: the parent RectTransform's rect,
  // or the root size for a root (a canvas sets it to its screen size).
  Rect ParentRect() const;
  // Canvases size their root rectangle from the screen; a root without a
  // canvas keeps its own size delta.
  void SetRootSize(Vector2 size);
  // Applies the layout to the Transform, then to every RectTransform below.
  void ApplyLayout();

  // Whether a world-space point, projected along z, falls inside the rectangle.
  bool ContainsWorldPoint(Vector3 world) const;

 protected:
  void Awake() override { ApplyLayout(); }

 private:
  // The rectangle laid out in the parent's rectangle (none: a root's own).
  Rect RectIn(const Rect* parent) const;
  // Places the Transform in the parent's rectangle `parent`.
  void ApplySelf(const Rect& parent);
  // Applies the layout, the parent's rectangle being `parent` (none: a root).
  void LayOut(const Rect* parent);
  RectTransform* ParentRectTransform() const;

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_anchoredPosition;
  Vector2 m_sizeDelta{100, 100};
  // Where the layout last put the Transform: a move made through the
  // Transform since then is taken into the anchored position, not undone.
  bool m_applied = false;
  Vector2 m_lastApplied;
  bool m_hasRootSize = false;
  Vector2 m_rootSize;
};

// The RectTransform of `object`, added if it has none yet.
RectTransform* EnsureRectTransform(GameObject* object);

}  // namespace Engine
