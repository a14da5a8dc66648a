#pragma once
// BaseState: base of the rescue map's scene states. Sits beside a SceneState
// on a state object and moves the machine on through it.
#include "engine/core/state_machine.h"

namespace MFN {

class BaseState : public Engine::Component {
 public:
  // Moves the machine to the state after this one, in the machine's child order.
  void Next();

 protected:
  // Fetches the SceneState of this object. A deriving state that overrides it calls this first.
  void Awake() override;

  Engine::Ref<Engine::SceneState> _state;
};

}  // namespace MFN
