#pragma once
// GameObject: a named node of a scene. It owns its components and, through
// its Transform, its children; its scene (or parent) owns it. Destroy takes
// effect at the end of the frame, DestroyImmediate at once.
#include <array>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Engine {

class Scene;

class GameObject : public Object {
 public:
  // Creates an active object under `parent`, or at the roots of the scene
  // being built (during a scene build) or of the active scene.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same, created inactive: components added before SetActive(true) get
  // their Awake together when the object activates.
  static GameObject* CreateInactive(std::string name, Transform* parent = nullptr);
  ~GameObject() override;

  Transform* GetTransform() const { return m_transform; }
  Scene* GetScene() const;

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return m_tag == tag; }
  int Layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }
  bool IsDestroying() const { return m_destroying; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    Ref<T> ref(c.get());
    Attach(std::move(c));
    return ref.Get();  // none if its Awake destroyed it
  }
  // The first component that is a T. The last few answers (none included)
  // are remembered until the components change: a frame asks the same
  // objects for the same components many times over.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : m_lookups)
      if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t) {
        found = t;
        break;
      }
    m_lookups[m_nextLookup] = {type, found};
    m_nextLookup = (m_nextLookup + 1) % m_lookups.size();
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
    return out;
  }
  // This object first, then its children depth first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& g) {
      found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& g) {
      for (T* t : g.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->ParentObject())
      if (includeInactive || g->ActiveInHierarchy())
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  static void DestroyImmediate(GameObject* object);
  static void DestroyImmediate(Component* component);

 private:
  friend class Transform;
  friend class Scene;
  friend class World;
  GameObject(std::string name, bool active);
  static GameObject* Place(std::unique_ptr<GameObject> owned, Transform* parent);
  void Attach(std::unique_ptr<Component> c);
  GameObject* ParentObject() const;
  // Visits this object and its descendants in pre-order while `visit` returns true.
  template <class F>
  bool VisitTree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (int i = 0; i < m_transform->ChildCount(); ++i)
      if (!m_transform->GetChild(i)->GetGameObject()->VisitTree(includeInactive, visit)) return false;
    return true;
  }

  // Called wherever m_components changes.
  void ForgetLookups() const { m_lookups = {}; }

  std::vector<std::unique_ptr<Component>> m_components;
  struct Lookup {
    const std::type_info* type = nullptr;
    void* found = nullptr;  // the T* GetComponent<T> answered
  };
  mutable std::array<Lookup, 4> m_lookups{};
  mutable size_t m_nextLookup = 0;
  Transform* m_transform = nullptr;
  Scene* m_scene = nullptr;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_destroying = false;
};

template <class T>
T* Component::GetComponent() const {
  return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

// Shorthands that read like the engine's usual free functions.
inline void Destroy(GameObject* o) { GameObject::Destroy(o); }
inline void Destroy(Component* c) { GameObject::Destroy(c); }
inline void DestroyImmediate(GameObject* o) { GameObject::DestroyImmediate(o); }
inline void DestroyImmediate(Component* c) { GameObject::DestroyImmediate(c); }

}  // namespace Engine
