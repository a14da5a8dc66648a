/*
 * Builds, places and tears down objects and switches them on and off, leaving registration,
 * activation and destruction to World. A new object gets its Transform first and then an owner:
 * the parent's child list, or the scene that takes new objects. Each object holds its own flag,
 * and counts as active only while it and its ancestors all have theirs set.
 */
#include "engine/core/game_object.h"

#include "engine/core/detail/world.h"
#include "engine/core/scene.h"

namespace Engine {

GameObject::GameObject(std::string name, bool active) : m_activeSelf(active) {
  SetName(std::move(name));
  auto t = std::make_unique<Transform>();
  m_transform = t.get();
  t->m_gameObject = this;
  // Stays at index 0, where the destructor's loop leaves it until after the other components.
  m_components.push_back(std::move(t));
}

GameObject::~GameObject() {
  MarkDestroyed();
  // Children (owned by the transform) first, then the other components.
  m_transform->m_children.clear();
  while (m_components.size() > 1) {
    ForgetLookups();  // a destructor may look up the components still left
    m_components.pop_back();
  }
  ForgetLookups();
}

GameObject* GameObject::Place(std::unique_ptr<GameObject> owned, Transform* parent) {
  GameObject* raw = owned.get();
  if (parent) {
    raw->GetTransform()->m_parent = parent;
    parent->m_children.push_back(std::move(owned));
  } else {
    SceneManager::SceneForNewObjects()->AddRoot(std::move(owned));
  }
  return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Place(std::unique_ptr<GameObject>(new GameObject(std::move(name), true)), parent);
}

GameObject* GameObject::CreateInactive(std::string name, Transform* parent) {
  return Place(std::unique_ptr<GameObject>(new GameObject(std::move(name), false)), parent);
}

GameObject* GameObject::ParentObject() const {
  Transform* p = m_transform->Parent();
  return p ? p->GetGameObject() : nullptr;
}

Scene* GameObject::GetScene() const {
  const GameObject* g = this;
  while (GameObject* p = g->ParentObject()) g = p;
  // Read from the root, so a child's own m_scene does not count.
  return g->m_scene;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* g = this; g; g = g->ParentObject())
    if (!g->m_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active || m_destroying) return;
  // Compared before and after the change: under an inactive parent both are false, so only the
  // flag changes and World is not called.
  bool wasActive = ActiveInHierarchy();
  m_activeSelf = active;
  bool nowActive = ActiveInHierarchy();
  if (wasActive && !nowActive) World::Get().DeactivateTree(this);
  if (!wasActive && nowActive) World::Get().ActivateTree(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->m_gameObject = this;
  m_components.push_back(std::move(c));
  // A remembered "none" for this type would hide the new component from its own Awake.
  ForgetLookups();
  World::Get().Register(raw);
  // Awake may destroy the component here, so raw must not be used afterwards.
  if (ActiveInHierarchy()) World::Get().Activate(raw);
}

void GameObject::Destroy(GameObject* object) { World::Get().DestroyLater(object); }
void GameObject::Destroy(Component* component) { World::Get().DestroyLater(component); }
void GameObject::DestroyImmediate(GameObject* object) { World::Get().DestroyNow(object); }
void GameObject::DestroyImmediate(Component* component) { World::Get().DestroyNow(component); }

}  // namespace Engine
