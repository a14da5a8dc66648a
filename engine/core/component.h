#pragma once
// Component: a piece of behaviour on a GameObject, which owns it. Lifecycle
// calls follow the engine's frame loop:
//   Awake      on creation: added to an object active in the hierarchy, or
//              when its object first becomes active;
//   OnEnable   right after Awake and whenever it becomes active and enabled again;
//   Start      once, before its first Update;
//   Update / LateUpdate every frame while active and enabled;
//   OnDisable  when it stops being active and enabled;
//   OnDestroy  when it is destroyed (only if Awake ran).
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* GetGameObject() const { return m_gameObject; }
  Transform* GetTransform() const;
  template <class T>
  T* GetComponent() const;

  // Enabled flag of this component (Transform is always enabled).
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Routines owned by this component. The routine runs at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(std::string name, Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();

  // Scheduled calls: `call` runs once `seconds` scaled seconds from now,
  // unless cancelled by name first. Dropped when the component is destroyed.
  void Invoke(std::string name, float seconds, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Lifecycle state, readable by tests and tools.
  bool HasAwoken() const { return m_awoken; }
  bool HasStarted() const { return m_started; }

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* m_gameObject = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_enableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool m_started = false;
  bool m_destroying = false;
};

}  // namespace Engine
