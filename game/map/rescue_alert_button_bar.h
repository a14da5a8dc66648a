#pragma once
// The alert bar: seven character buttons along the screen's edge. A button
// lights up once its character's alert has appeared or its rescue is done;
// tapping it opens that character's rescue popup. Both live as long as the
// map scene.
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_data.h"
#include "game/shell/globals.h"

namespace MFN::Map {

class RescueAlertButtonBarBtn : public Engine::Component,
                                public Engine::IPointerDownHandler,
                                public Engine::IPointerUpHandler,
                                public Engine::IPointerClickHandler {
 public:
  Globals::CHARACTERS _character = Globals::CHARACTERS::Colonel_Wemby;
  Engine::Ref<Engine::GameObject> _btnOff, _btnOn, _btnPressed;  // the three looks
  Engine::AssetKey _sfx;                                          // click sound

  Engine::Event<Globals::CHARACTERS> Event_Tap;

  Globals::CHARACTERS Character() const { return _character; }
  bool IsInteractive() const { return _isInteractive; }

  // Pulses after 1.2 s and becomes on (and interactive) as the pulse starts.
  void ShowActive();
  void ShowCompleted();

  void OnPointerDown(Engine::PointerEventData& data) override;
  void OnPointerUp(Engine::PointerEventData& data) override;
  void OnPointerClick(Engine::PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  bool _isInteractive = false;
};

class RescueAlertButtonBar : public Engine::Component {
 public:
  std::vector<Engine::Ref<RescueAlertButtonBarBtn>> _characterAlertBtns;  // by character

  // Grows the buttons in one after another, 0.1 s apart.
  void EnableBtns();
  // `completed` is not used.
  void ShowCharacterBtnActive(Globals::CHARACTERS character, bool completed);
  void Show(Globals::CHARACTERS character, bool completed);

 protected:
  void Awake() override;
};

}  // namespace MFN::Map
