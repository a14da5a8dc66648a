#pragma once
// StateMainMenuOutro: play was pressed. The play button pops and shrinks
// away and a loading ring spins in its place at once (with the sound off
// too, the child sees the press taken); both buttons lock, a short
// voice-over plays and, when it ends, the game leaves for the rescue map.
#include "engine/assets/asset_key.h"
#include "engine/core/object.h"
#include "engine/core/state_machine.h"

namespace MFN::Mainmenu {

class StateMainMenuOutro : public Engine::Component {
 public:
  static constexpr float kShrinkTime = 0.3f;  // seconds

  static constexpr float kPopTime = 0.08f;  // the pressed button's pop before it shrinks
  static constexpr float kSpinSpeed = 270;  // degrees a second

  Engine::Ref<Engine::GameObject> _btnPlay, _btnGrownups;
  Engine::Ref<Engine::GameObject> _loading;  // optional: a ring shown where play was
  Engine::AssetKey _vo;

  void OnVoComplete();

 protected:
  void Awake() override { _state = GetComponent<Engine::SceneState>(); }
  void OnEnable() override;
  void Update() override;

 private:
  Engine::Ref<Engine::SceneState> _state;
  bool _leaving = false;  // the map load has started
};

}  // namespace MFN::Mainmenu
