#pragma once
// MapManager: the rescue map's scene component. Owns the lists of alerts,
// picks the starting state from the game manager and the active profile,
// and answers the states' questions. Lives as long as the map scene.
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "game/shell/globals.h"

namespace Engine {
class SceneStateMachine;
}
class ArrowBtns;

namespace MFN::Map {

class MapMover;
class RescueAlert;
class RescueAlertButtonBarBtn;

class MapManager : public Engine::Component {
 public:
  Engine::Ref<Map::MapMover> MapMover;
  Engine::Ref<::ArrowBtns> ArrowBtns;

  std::vector<Engine::Ref<RescueAlert>> _rescueAlerts;  // one per character: the rescues needed
  std::vector<Engine::Ref<RescueAlertButtonBarBtn>> _alertBtns;
  Engine::AssetKey _musicMap;
  Engine::AssetKey _rescueVoIntro, _rescueVoOutro;
  std::vector<Engine::AssetKey> _rescueVos;  // by character
  Engine::Ref<Engine::SceneStateMachine> _stateMachine;
  Engine::Ref<Engine::GameObject> _stateIntro, _stateInteractive, _stateReturnFromPainting;
  Engine::Ref<Engine::GameObject> _iconCompleted;

  // The alerts that have not yet appeared and are not rescued, in their shuffled order.
  std::vector<RescueAlert*> AvailableRescueAlerts() const;
  // A new list of the alerts, in their order on the map, on every read.
  std::vector<RescueAlert*> AllRescueAlerts() const;
  std::vector<RescueAlertButtonBarBtn*> AlertBtns() const;

  // A random alert, removed from the available ones (none when there is none left).
  RescueAlert* GetRescueAlert();
  std::vector<Engine::AssetKey> GetRescueAlertVO(Globals::CHARACTERS character) const;
  bool HasPlayerJustCompletedTheGame();
  void UE_Home();

 protected:
  void OnEnable() override;

 private:
  void CheckExistingRescues();

  std::vector<Engine::Ref<RescueAlert>> _availableRescueAlerts;
};

}  // namespace MFN::Map
