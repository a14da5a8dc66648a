#include "game/shell/base_state.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace MFN {

void BaseState::Awake() { _state = GetComponent<Engine::SceneState>(); }

void BaseState::Next() {
  if (Engine::SceneState* state = _state.Get()) {
    state->Next();
    return;
  }
  Engine::Log::Warning("[BaseState] Next: no SceneState on '" + GetGameObject()->Name() + "'");
}

}  // namespace MFN
