#pragma once
// SceneStateMachine and SceneState: each state is a child object of the
// machine's object with a SceneState component; exactly one state object is
// active (or none after ExitState). Components on a state object get their
// OnEnable / OnDisable as it is switched on and off.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace Engine {

class SceneStateMachine;

class SceneState : public Component {
 public:
  SceneStateMachine* Machine() const;
  // Asks the machine to move on to the state after this one.
  void Next();
  bool IsCurrent() const;
};

class SceneStateMachine : public Component {
 public:
  // The state made active on creation; none means the first child state.
  Ref<GameObject> InitialState;
  // With false, every state starts inactive until the first ChangeState.
  bool ActivateInitialState = true;

  // The state objects, in child order.
  std::vector<GameObject*> States() const;
  GameObject* CurrentState() const { return m_current.Get(); }
  SceneState* CurrentSceneState() const;
  // Deactivates the current state object, then activates `target`.
  void ChangeState(GameObject* target);
  void ChangeState(SceneState* target) { ChangeState(target ? target->GetGameObject() : nullptr); }
  bool ChangeState(const std::string& stateName);
  // Moves to the following state in child order; nothing after the last.
  void Next();
  void ExitState() { ChangeState(static_cast<GameObject*>(nullptr)); }

  Event<GameObject*> StateChanged;

 protected:
  void Awake() override;

 private:
  Ref<GameObject> m_current;
};

}  // namespace Engine
