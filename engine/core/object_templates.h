#pragma once
// Object templates: factories registered by name that build an object tree
// under a parent. Instantiating runs the creation steps (Awake, OnEnable) of
// the new components once the whole tree exists.
#include <functional>
#include <string>

#include "engine/core/game_object.h"

namespace Engine {

class ObjectTemplates {
 public:
  // The factory creates its root under `parent` (none: the active scene) and returns it.
  using Factory = std::function<GameObject*(Transform* parent)>;
  static void Register(const std::string& name, Factory factory);
  static bool Has(const std::string& name);
  // Logs an error and returns none for an unknown name.
  static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
};

// Defers Awake/OnEnable of components added while it lives until the tree is complete.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// Every component of type T in the loaded scenes, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace Engine

#include "engine/core/scene.h"

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* scene : SceneManager::LoadedScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      for (T* t : root->GetComponentsInChildren<T>(includeInactive))
        if (!t->GetGameObject()->IsDestroying()) out.push_back(t);
  return out;
}
