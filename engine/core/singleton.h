#pragma once
// Singleton<T>: the process-wide single-instance component. Instance finds
// the component among the loaded objects or creates an object for it; the
// instance's object survives scene loads and lives until the process ends.
// A second instance destroys its object on creation.
#include <string>

#include "engine/core/object_templates.h"
#include "engine/core/type_name.h"

namespace Engine {

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    if (T* t = s_instance.Get()) return t;
    if (T* found = FindObjectOfType<T>()) {
      s_instance = found;
      return found;
    }
    GameObject* go = GameObject::Create(TypeName<T>());
    T* created = go->AddComponent<T>();  // its Awake registers it
    s_instance = created;
    SceneManager::DontDestroyOnLoad(go);
    return created;
  }
  static bool HasInstance() { return static_cast<bool>(s_instance); }

 protected:
  // Runs once, when this instance registers as the instance.
  virtual void OnRegistration() {}

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (T* existing = s_instance.Get(); existing && existing != self) {
      DestroyImmediate(GetGameObject());
      return;
    }
    s_instance = self;
    SceneManager::DontDestroyOnLoad(GetGameObject());
    OnRegistration();
  }

 private:
  static inline Ref<T> s_instance;
};

}  // namespace Engine
