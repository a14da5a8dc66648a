#pragma once
// World: the engine-wide registry behind the lifecycle. It keeps every
// component in creation order for Start/Update/LateUpdate, runs Awake and
// OnEnable (deferred while a scene or template is being built, so Awake sees
// the whole tree), schedules routines and scheduled calls, and performs
// deferred destruction at the end of the frame. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Engine {

namespace detail {
struct RoutineState {
  Routine::Handle handle;
  Ref<Component> owner;
  Component* ownerKey = nullptr;  // identity only, never dereferenced
  std::string name;
  uint64_t id = 0;
  int suspendFrame = 0;
  bool done = false;
  bool running = false;
  RoutineState* parent = nullptr;  // the routine waiting on this one
};
}  // namespace detail

class World {
 public:
  static World& Get();

  // Lifecycle.
  void Register(Component* c);
  void Activate(Component* c);    // Awake if due, then OnEnable if active and enabled
  void Deactivate(Component* c);  // OnDisable if OnEnable ran
  void ActivateTree(GameObject* root);    // every component of objects now active in the hierarchy
  void DeactivateTree(GameObject* root);  // every component that had OnEnable, routines stopped
  void BeginBuild();
  void EndBuild();
  bool IsBuilding() const { return m_buildDepth > 0; }

  // Frame phases.
  void RunStartsAndUpdates();
  void RunLateUpdates();
  void ResumeRoutines();
  void RunScheduledCalls();
  void ResumeEndOfFrameRoutines();
  void ProcessDeferredDestroys();

  // Routines.
  std::shared_ptr<detail::RoutineState> StartRoutine(Component* owner, std::string name, Routine routine);
  void StopRoutine(detail::RoutineState* state);
  void StopRoutines(Component* owner, const std::string* name);
  int RunningRoutineCount() const;

  // Scheduled calls.
  void Invoke(Component* owner, std::string name, float seconds, std::function<void()> call);
  void CancelInvoke(Component* owner, const std::string* name);
  bool IsInvoking(const Component* owner, const std::string& name) const;

  // Destruction.
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void DestroyLater(GameObject* object);
  void DestroyLater(Component* component);

  // Forgets everything (tests). Objects must already be gone.
  void Reset();

 private:
  void Resume(detail::RoutineState* state);
  void Finish(detail::RoutineState* state);
  void TearDown(GameObject* object, bool wasActive);

  std::vector<Ref<Component>> m_components;
  std::vector<Ref<Component>> m_pendingActivation;
  int m_buildDepth = 0;
  std::vector<std::shared_ptr<detail::RoutineState>> m_routines;
  uint64_t m_nextRoutineId = 0;

  struct ScheduledCall {
    Ref<Component> owner;
    const Component* ownerKey;
    std::string name;
    double due;
    uint64_t order;
    std::function<void()> call;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<ScheduledCall>> m_calls;
  uint64_t m_nextCallOrder = 0;

  std::vector<Ref<GameObject>> m_destroyObjects;
  std::vector<Ref<Component>> m_destroyComponents;
  int m_teardownDepth = 0;
};

}  // namespace Engine
