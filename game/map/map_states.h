#pragma once
// The rescue map's four scene states, each a component beside a SceneState
// on its own state object under the map's state machine: the intro
// broadcast, the interactive map with its timed alerts, the return from
// painting, and the completion sequence. They live as long as the map scene.
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/event.h"
#include "game/shell/base_state.h"
#include "game/shell/globals.h"

namespace MFN::Map {

class MapManager;
class RescueAlert;
class RescueAlertButtonBar;
class UiNewsPopup;
class UiRescuePopup;
class UIVideoPlayer;

class MapStateIntro : public BaseState {
 public:
  Engine::Ref<UiNewsPopup> _panelNews;
  std::vector<Engine::AssetKey> _introVO;  // the intro broadcast's lines, in playing order
  float _initialDelay = 0;                 // seconds

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnNewsComplete();
  Engine::Event<>::Id _newsSubscription = 0;
};

class MapStateInteractive : public BaseState {
 public:
  Engine::Ref<MapManager> _mapManager;
  Engine::Ref<UiNewsPopup> _popupNews;
  Engine::Ref<UiRescuePopup> _popupRescue;
  Engine::Ref<RescueAlertButtonBar> _rescueAlertBar;
  float _firstDelay = 0;   // seconds before the first alert
  float _rescueDelay = 0;  // seconds between alerts

  bool ShowRescueAlert();
  void ShowTablet(Globals::CHARACTERS character);
  bool IsAlertTimerRunning() const { return static_cast<bool>(_rescueAlertTimer); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnRescueAlertTap(RescueAlert* rescueLocation, Globals::CHARACTERS character);
  void OnUIAlertBtnTap(Globals::CHARACTERS character);
  void OnTabletHide();
  void OnTabletPaintBtnTap(Globals::CHARACTERS character);
  void OnArrowBtnsMoveMap(Engine::Vector2 translation);
  Engine::Routine FirstAlert();
  Engine::Routine RescueAlertTimer();
  void Unsubscribe();

  Engine::RoutineHandle _rescueAlertTimer;
  // Undo steps of this activation's subscriptions.
  std::vector<std::function<void()>> _subscriptions;
};

class MapStateReturnFromPainting : public BaseState {
 public:
  Engine::Ref<MapManager> _mapManager;
  Engine::Ref<UIVideoPlayer> _videoPlayer;
  Engine::Ref<Engine::GameObject> _stateInteractive, _stateCompleted;
  float _videoPanelDelay = 0, _iconChangeDelay = 0, _changeStateDelay = 0;  // seconds
  Engine::Ref<RescueAlertButtonBar> _rescueAlertBar;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnVideoComplete();
  Engine::Routine ChangeStateAfterDelay();
  void Unsubscribe();

  Engine::Ref<RescueAlert> _rescueAlert;
  Engine::Event<>::Id _videoSubscription = 0;
};

class MapStateConpleted : public BaseState {
 public:
  Engine::Ref<Engine::GameObject> _icon;
  Engine::Ref<Engine::GameObject> _stateInteractive;
  float _targetScale = 0.6666667f;
  Engine::AssetKey _sfx, _vo;
  Engine::AssetKey _music;  // the celebration, taking over from the map's music (may be unset)

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace MFN::Map
