/*
 * Switches between states that are child objects by deactivating one and activating another. A
 * child counts as a state only if it has a SceneState, and child order is the order that Next
 * follows. Awake picks the starting state without raising StateChanged; later moves all go through
 * ChangeState(GameObject*), which raises it.
 */
#include "engine/core/state_machine.h"

#include "engine/core/log_tag.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogSceneState{"SceneState"};
static constexpr Engine::LogTag kLogSceneStateMachine{"SceneStateMachine"};

namespace Engine {

SceneStateMachine* SceneState::Machine() const {
  Transform* parent = GetTransform()->Parent();
  return parent ? parent->GetGameObject()->GetComponent<SceneStateMachine>() : nullptr;
}

void SceneState::Next() {
  if (SceneStateMachine* m = Machine()) {
    // A call from a state that is not current is ignored without a warning, so a late call cannot
    // skip a state.
    if (m->CurrentState() == GetGameObject()) m->Next();
  } else {
    kLogSceneState.Warning("'" + GetGameObject()->Name() + "' is not under a SceneStateMachine");
  }
}

bool SceneState::IsCurrent() const {
  SceneStateMachine* m = Machine();
  return m && m->CurrentState() == GetGameObject();
}

std::vector<GameObject*> SceneStateMachine::States() const {
  std::vector<GameObject*> out;
  Transform* t = GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) {
    GameObject* child = t->GetChild(i)->GetGameObject();
    if (child->GetComponent<SceneState>()) out.push_back(child);
  }
  return out;
}

SceneState* SceneStateMachine::CurrentSceneState() const {
  GameObject* g = m_current.Get();
  return g ? g->GetComponent<SceneState>() : nullptr;
}

void SceneStateMachine::Awake() {
  auto states = States();
  GameObject* initial = InitialState.Get();
  if (!initial && ActivateInitialState && !states.empty()) initial = states.front();
  if (!ActivateInitialState) initial = nullptr;
  for (GameObject* s : states)
    if (s != initial) s->SetActive(false);
  if (initial) {
    // Set before activation, so code that runs as the object is switched on already sees it as
    // current.
    m_current = initial;
    initial->SetActive(true);
  }
}

// Null leaves no state current. Passing the current state does not switch it off first, but still
// raises StateChanged.
void SceneStateMachine::ChangeState(GameObject* target) {
  MFN_ERR_FAIL_COND(target && target->GetTransform()->Parent() != GetTransform(), kLogSceneStateMachine,
                    "'" + target->Name() + "' is not a state of '" + GetGameObject()->Name() + "'");
  if (GameObject* old = m_current.Get(); old && old != target) old->SetActive(false);
  m_current = target;
  if (target) target->SetActive(true);
  StateChanged.Raise(target);
}

bool SceneStateMachine::ChangeState(const std::string& stateName) {
  for (GameObject* s : States())
    if (s->Name() == stateName) {
      ChangeState(s);
      return true;
    }
  kLogSceneStateMachine.Error("No state named '" + stateName + "' under '" + GetGameObject()->Name() + "'");
  return false;
}

void SceneStateMachine::Next() {
  auto states = States();
  GameObject* current = m_current.Get();
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i] == current) {
      if (i + 1 < states.size()) ChangeState(states[i + 1]);
      return;
    }
  // Reached when the current object is not among the states; only with no current state at all
  // does it start at the first.
  if (!current && !states.empty()) ChangeState(states.front());
}

}  // namespace Engine
