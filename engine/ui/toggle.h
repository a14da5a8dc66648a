#pragma once
// Toggle: an on/off switch of the UI window package. A click flips it while
// it is interactable; its graphic object shows while it is on.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/event_data.h"

namespace Engine {

class GameObject;

class Toggle : public Component, public IPointerClickHandler {
 public:
  // Raised with the new state whenever it changes.
  Event<bool> onValueChanged;

  bool IsOn() const { return m_isOn; }
  void SetIsOn(bool on);
  // Sets the state without raising onValueChanged (restoring saved settings).
  void SetIsOnWithoutNotify(bool on);
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool v) { m_interactable = v; }
  // The object shown while on (a check mark); none to show nothing.
  void SetGraphic(GameObject* g);

  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnEnable() override { ShowState(); }

 private:
  void ShowState();

  bool m_isOn = false;
  bool m_interactable = true;
  Ref<GameObject> m_graphic;
};

}  // namespace Engine
