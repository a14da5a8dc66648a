#pragma once
// RescueAlert: a tappable marker on the map for one character. It pulses
// while the rescue is open and turns into a completed icon once the
// character's picture has been saved. Lives as long as the map scene.
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_data.h"
#include "game/shell/globals.h"

namespace MFN::Map {

class RescueAlert : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  Globals::CHARACTERS _character = Globals::CHARACTERS::Colonel_Wemby;
  std::vector<Engine::Ref<Engine::GameObject>> _characterAlerts;     // open-alert icons, by character
  std::vector<Engine::Ref<Engine::GameObject>> _characterCompletes;  // completed icons, by character
  Engine::AssetKey _sfxTap, _sfxShow, _sfxComplete;
  Engine::AssetKey _voComplete;

  Engine::Event<RescueAlert*, Globals::CHARACTERS> Event_Tap;

  Globals::CHARACTERS Character() const { return _character; }
  bool IsActive() const { return _isActive; }

  void Show();
  void ShowStatic();
  void ShowAlreadyCompleted();
  void ShowPaintingCompleted(float delay);
  void ShowCharacterIcon(bool completed, bool pulseAnimation);
  void Pulse(Engine::GameObject* rescue);

  void OnPointerClick(Engine::PointerEventData& data) override;

 private:
  Engine::GameObject* Entry(const std::vector<Engine::Ref<Engine::GameObject>>& list) const;

  bool _isActive = false;
};

}  // namespace MFN::Map
