#pragma once
// Fernhall::Singleton<T>: a component base for a type T of which one instance
// should exist. Instance finds it among the loaded objects or creates an
// object for it that survives scene loads; a newer second instance destroys
// its object on creation. Once the instance has been destroyed (normally when
// the app quits), Instance returns none instead of creating a new one.
#include <mutex>
#include <string>

#include "engine/core/core.h"

namespace Fernhall {

template <class T>
class Singleton : public Engine::Component {
 public:
  // The instance, found or created; none once an instance has been destroyed.
  static T* Instance();
  // An instance is registered and its object still exists; never creates one.
  static bool HasInstance() { return _instance.Get() != nullptr; }

  // Editor setting: on creation, keep the instance across scene loads and register it.
  bool KeepAcrossScenes() const { return _keepAcrossScenes; }
  void SetKeepAcrossScenes(bool keep) { _keepAcrossScenes = keep; }

 protected:
  // Runs once, when this instance registers on creation.
  virtual void OnRegistration() = 0;
  // Duplicate check and registration. A deriving class that overrides it calls this first.
  void Awake() override;
  void OnDestroy() override;

 private:
  // Named apart from the deriving classes' own file tags (kLog), which lookup in their members must find.
  static constexpr Engine::LogTag kSingletonLog{"Singleton"};
  static std::string FullName() { return Engine::TypeName<T>(); }
  // The component of this type created first, or the registered one, is not this.
  bool NewerThanAnother() const;

  static inline Engine::Ref<T> _instance;
  // Recursive: creating the instance runs its Awake, which reads Instance again.
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;
  bool _keepAcrossScenes = true;
  bool m_removedAsDuplicate = false;
};

template <class T>
T* Singleton<T>::Instance() {
  if (applicationIsQuitting) {
    kSingletonLog.Warning("Instance '" + FullName() +
                          "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard lock(_lock);
  if (!_instance) {
    auto found = Engine::FindObjectsOfType<T>();
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() > 1) {
      kSingletonLog.Error(
          "Something went really wrong - there should never be more than 1 singleton! Reopening the scene might fix "
          "it.");
    } else if (!_instance) {
      Engine::GameObject* go = Engine::GameObject::Create(FullName());
      T* created = go->AddComponent<T>();
      if (!created) return nullptr;  // its Awake removed it
      _instance = created;
      go->SetName("(singleton) " + FullName());
      Engine::SceneManager::DontDestroyOnLoad(go);
      kSingletonLog.Info("An instance of " + FullName() + " is needed in the scene, so '" + go->Name() +
                         "' was created");
    }
  }
  return _instance.Get();
}

template <class T>
bool Singleton<T>::NewerThanAnother() const {
  const T* self = static_cast<const T*>(this);
  for (T* other : Engine::FindObjectsOfType<T>())
    if (other != self && (other == _instance.Get() || other->InstanceId() < self->InstanceId())) return true;
  return false;
}

template <class T>
void Singleton<T>::Awake() {
  if (NewerThanAnother()) {
    kSingletonLog.Info("More than one singleton exists in this Scene. Destroying the newer one called '" +
                       GetGameObject()->Name() +
                       "'. You may wish to set up a Bootstrapper Scene so this does not occur.");
    m_removedAsDuplicate = true;
    if (_instance.Get() == static_cast<T*>(this)) _instance = nullptr;
    Engine::DestroyImmediate(GetGameObject());
    _instance = Engine::FindObjectOfType<T>();
    return;
  }
  if (!_keepAcrossScenes) return;
  // Having passed the duplicate check this is the oldest one: it becomes the
  // instance directly, so a newer copy still waiting for its own creation
  // step does not make the lookup in Instance report two.
  if (!_instance) _instance = static_cast<T*>(this);
  if (T* instance = Instance()) Engine::SceneManager::DontDestroyOnLoad(instance->GetGameObject());
  OnRegistration();
}

template <class T>
void Singleton<T>::OnDestroy() {
  // A duplicate removing itself leaves the registered instance usable.
  if (!m_removedAsDuplicate) applicationIsQuitting = true;
}

}  // namespace Fernhall
