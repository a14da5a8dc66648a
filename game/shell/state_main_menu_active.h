#pragma once
// StateMainMenuActive: the title screen waiting for a choice. Its two
// operations are bound to the play and grown-ups buttons.
#include "engine/core/object.h"
#include "engine/core/state_machine.h"

namespace MFN::Mainmenu {

class StateMainMenuActive : public Engine::Component {
 public:
  // On to the outro.
  void UE_OnClickPlay();
  // Straight to the grown-ups area, behind the loading display.
  void UE_OnClickGrownups();

 protected:
  void Awake() override { _state = GetComponent<Engine::SceneState>(); }

 private:
  Engine::Ref<Engine::SceneState> _state;
};

}  // namespace MFN::Mainmenu
