/*
 * Looks up the neighbouring SceneState once on waking and passes each Next on to it; without one,
 * Next logs a warning and changes nothing.
 */
#include "game/shell/base_state.h"

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"BaseState"};

namespace MFN {

void BaseState::Awake() { _state = GetComponent<Engine::SceneState>(); }

void BaseState::Next() {
  if (Engine::SceneState* state = _state.Get()) {
    state->Next();
    return;
  }
  kLog.Warning("Next: no SceneState on '" + GetGameObject()->Name() + "'");
}

}  // namespace MFN
