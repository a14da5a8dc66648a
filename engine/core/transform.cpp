/*
 * Derives world-space values from the local position, rotation and scale by walking up the parent
 * chain, and edits the object tree. No world value is cached here, so a query costs as much as the
 * chain is deep and sees local changes at once. The owning pointer of an object sits in its
 * parent's m_children or in its scene's m_roots, and reparenting moves it from one list to the
 * other.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/detail/world.h"
#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/core/scene.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Transform"};

namespace Engine {

Transform::~Transform() {
  // Children go first, last child first, so each sees a live parent.
  while (!m_children.empty()) m_children.pop_back();
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
  return m_parent ? m_parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

void Transform::SetPosition(Vector3 world) {
  m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const { return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(Quaternion world) {
  // Solves parent rotation * local = world for local, so the inverse has to stand on the left.
  m_localRotation = m_parent ? m_parent->Rotation().Inverse() * world : world;
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with uneven
// scale it is only an approximation.
Vector3 Transform::LossyScale() const {
  Vector3 s = m_localScale;
  for (Transform* p = m_parent; p; p = p->m_parent) s = Vector3::Scale(s, p->m_localScale);
  return s;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return m_children[index]->GetTransform();
}

Transform* Transform::Find(const std::string& childName) const {
  for (auto& c : m_children)
    if (c->Name() == childName) return c->GetTransform();
  return nullptr;
}


int Transform::SiblingIndex() const {
  const GameObject* self = GetGameObject();
  if (m_parent) {
    for (int i = 0; i < m_parent->ChildCount(); ++i)
      if (m_parent->m_children[i].get() == self) return i;
    return 0;
  }
  if (Scene* s = self->GetScene()) {
    auto roots = s->GetRootGameObjects();
    for (int i = 0; i < static_cast<int>(roots.size()); ++i)
      if (roots[i] == self) return i;
  }
  return 0;
}

template <class List>
static void MoveWithin(List& list, GameObject* self, int index) {
  auto it = std::find_if(list.begin(), list.end(), [self](const auto& p) { return p.get() == self; });
  if (it == list.end()) return;
  auto owned = std::move(*it);
  list.erase(it);
  // The index counts in the list without the object: moving A to 2 in A, B, C, D gives B, C, A, D.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = GetGameObject();
  if (m_parent)
    MoveWithin(m_parent->m_children, self, index);
  else if (Scene* s = self->GetScene())
    MoveWithin(s->m_roots, self, index);
}

// MoveWithin clamps this large index to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

// A transform counts as a child of itself, which SetParent relies on to refuse an object as its
// own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == ancestor) return true;
  return false;
}

std::unique_ptr<GameObject> Transform::DetachChild(GameObject* child) {
  auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& p) { return p.get() == child; });
  if (it == m_children.end()) return nullptr;
  auto owned = std::move(*it);
  m_children.erase(it);
  child->GetTransform()->m_parent = nullptr;
  return owned;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* self = GetGameObject();
  if (parent == m_parent) return;
  MFN_ERR_FAIL_COND(
      parent && parent->IsChildOf(this), kLog,
      "Cannot parent '" + self->Name() + "' under its own descendant '" + parent->GetGameObject()->Name() + "'");
  // Activity, world values and scene are read before the detach, because that clears the links
  // they come from.
  bool wasActive = self->ActiveInHierarchy();
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();
  Scene* scene = self->GetScene();

  std::unique_ptr<GameObject> owned = m_parent ? m_parent->DetachChild(self) : (scene ? scene->DetachRoot(self) : nullptr);
  if (!owned) return;
  if (parent) {
    m_parent = parent;
    parent->m_children.push_back(std::move(owned));
    self->m_scene = nullptr;
  } else {
    // An unparented object stays in the scene it was in.
    Scene* target = scene ? scene : SceneManager::SceneForNewObjects();
    target->AddRoot(std::move(owned));
  }
  if (worldPositionStays) {
    // Runs once m_parent is the new parent, as the setters convert through it. A world scale of 6
    // under a parent scale of 3 becomes 2 locally; on an axis where the parent scale is 0 the
    // world value is kept. Without worldPositionStays the local values stay and the object may
    // jump.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = m_parent ? m_parent->LossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    m_localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                    div(worldScale.z, parentScale.z)};
  }
  // The new parent may differ in activity from the old one; the tree is told only if the object's
  // effective state changed.
  bool nowActive = self->ActiveInHierarchy();
  if (wasActive && !nowActive) World::Get().DeactivateTree(self);
  if (!wasActive && nowActive) World::Get().ActivateTree(self);
}

}  // namespace Engine
