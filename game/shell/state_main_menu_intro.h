#pragma once
// StateMainMenuIntro: the title screen's entrance. Sits beside a SceneState
// on the main menu's first state object; on activation it clears the saved
// character, starts the title music and welcome voice-over, announces the
// screen, starts the entrance tweens and moves straight on to the active
// state while they run.
#include "engine/assets/asset_key.h"
#include "engine/core/object.h"
#include "engine/core/state_machine.h"

namespace MFN::Mainmenu {

class StateMainMenuIntro : public Engine::Component {
 public:
  Engine::AssetKey _voWelcomeIntro;
  Engine::AssetKey _musicTitle;
  Engine::Ref<Engine::GameObject> _background, _logo, _btnPlay, _btnGrownups;
  // The seven characters, in this order.
  Engine::Ref<Engine::GameObject> _cColonelWemby, _cTansy, _cQuibble, _cNib, _cZephyr, _cRumble, _cDusk;

  // Not bound in the scene: binding it would advance the machine a second time.
  void SignalRecieved_AnimationComplete();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void StartEntranceTweens();

  Engine::Ref<Engine::SceneState> _state;
};

}  // namespace MFN::Mainmenu
