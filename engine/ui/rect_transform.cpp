#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Engine {

void RectTransform::SetAnchorMin(Vector2 v) { m_anchorMin = v; ApplyLayout(); }
void RectTransform::SetAnchorMax(Vector2 v) { m_anchorMax = v; ApplyLayout(); }
void RectTransform::SetPivot(Vector2 v) { m_pivot = v; ApplyLayout(); }
void RectTransform::SetAnchoredPosition(Vector2 v) { m_anchoredPosition = v; ApplyLayout(); }
void RectTransform::SetSizeDelta(Vector2 v) { m_sizeDelta = v; ApplyLayout(); }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect p = ParentRect();
  if (axis == 0)
    m_sizeDelta.x = size - p.width * (m_anchorMax.x - m_anchorMin.x);
  else
    m_sizeDelta.y = size - p.height * (m_anchorMax.y - m_anchorMin.y);
  ApplyLayout();
}

void RectTransform::SetRootSize(Vector2 size) {
  m_hasRootSize = true;
  m_rootSize = size;
  ApplyLayout();
}

RectTransform* RectTransform::ParentRectTransform() const {
  Transform* parent = GetTransform() ? GetTransform()->Parent() : nullptr;
  return parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
  if (RectTransform* p = ParentRectTransform()) return p->GetRect();
  return {};
}

Rect RectTransform::RectIn(const Rect* parent) const {
  // A root: its size is what its canvas gave it, or its own size delta.
  const Vector2 size = parent ? Vector2::Scale(m_anchorMax - m_anchorMin, parent->size()) + m_sizeDelta
                              : (m_hasRootSize ? m_rootSize : m_sizeDelta);
  return Rect(-Vector2::Scale(m_pivot, size), size);
}

Rect RectTransform::GetRect() const {
  RectTransform* parent = ParentRectTransform();
  if (!parent) return RectIn(nullptr);
  const Rect p = parent->GetRect();
  return RectIn(&p);
}

void RectTransform::ApplySelf(const Rect& p) {
  Vector2 anchorLow = p.position() + Vector2::Scale(m_anchorMin, p.size());
  Vector2 anchorHigh = p.position() + Vector2::Scale(m_anchorMax, p.size());
  // The pivot's reference point moves between the anchors as the pivot does.
  Vector2 reference = anchorLow + Vector2::Scale(anchorHigh - anchorLow, m_pivot);
  Vector3 local = GetTransform()->LocalPosition();
  if (m_applied) m_anchoredPosition += Vector2(local) - m_lastApplied;
  Vector2 pos = reference + m_anchoredPosition;
  GetTransform()->SetLocalPosition({pos.x, pos.y, local.z});
  m_applied = true;
  m_lastApplied = pos;
}

void RectTransform::ApplyLayout() {
  RectTransform* parent = ParentRectTransform();
  if (!parent) return LayOut(nullptr);
  const Rect p = parent->GetRect();
  LayOut(&p);
}

void RectTransform::LayOut(const Rect* parent) {
  Transform* t = GetTransform();
  if (!t) return;
  if (parent) ApplySelf(*parent);  // roots are placed by their canvas
  // Each rectangle is worked out once and handed down, not again from the
  // root for every element below it.
  const Rect mine = RectIn(parent);
  for (int i = 0; i < t->ChildCount(); ++i)
    if (auto* child = t->GetChild(i)->GetGameObject()->GetComponent<RectTransform>()) child->LayOut(&mine);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = GetRect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  if (Transform* t = GetTransform()) {
    Matrix4x4 m = t->LocalToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint3x4(c);
  }
  return corners;
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
  if (!GetTransform()) return false;
  // Tested in the plane against the drawn quad rather than through the inverse
  // matrix: UI scales are often flat in z (x, y, 0) or shrunk to nothing, and
  // a singular matrix must not turn an invisible element into a hit everywhere.
  const auto c = GetWorldCorners();
  float sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector3 a = c[i], b = c[(i + 1) % 4];
    const float cross = (b.x - a.x) * (world.y - a.y) - (b.y - a.y) * (world.x - a.x);
    // Closed on every side so that a point on a shared edge hits both neighbours' test.
    if (cross == 0) continue;
    if (sign == 0) sign = cross;
    else if ((cross > 0) != (sign > 0)) return false;
  }
  const float area = (c[2].x - c[0].x) * (c[3].y - c[1].y) - (c[2].y - c[0].y) * (c[3].x - c[1].x);
  return area != 0;
}

RectTransform* EnsureRectTransform(GameObject* object) {
  if (!object) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

}  // namespace Engine
