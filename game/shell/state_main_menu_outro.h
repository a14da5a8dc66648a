#pragma once
// StateMainMenuOutro: play was pressed. Locks and shrinks both buttons,
// plays a short voice-over and, when it ends, leaves for the rescue map.
#include "engine/assets/asset_key.h"
#include "engine/core/object.h"
#include "engine/core/state_machine.h"

namespace MFN::Mainmenu {

class StateMainMenuOutro : public Engine::Component {
 public:
  static constexpr float kShrinkTime = 0.3f;  // seconds

  Engine::Ref<Engine::GameObject> _btnPlay, _btnGrownups;
  Engine::AssetKey _vo;

  void OnVoComplete();

 protected:
  void Awake() override { _state = GetComponent<Engine::SceneState>(); }
  void OnEnable() override;

 private:
  Engine::Ref<Engine::SceneState> _state;
  bool _leaving = false;  // the map load has started
};

}  // namespace MFN::Mainmenu
