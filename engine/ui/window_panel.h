#pragma once
// WindowPanel: a popup panel of the UI window package. TurnOn activates the
// panel and animates it in (scale from `hiddenScale` with an out-back ease,
// alpha from 0 through a CanvasGroup); TurnOff animates it out and then
// deactivates it. Input is blocked while it animates.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Engine {

class CanvasGroup;

class WindowPanel : public Component {
 public:
  enum class State { Off, TurningOn, On, TurningOff };

  float animationTime = 0.25f;  // seconds, each way
  float hiddenScale = 0.8f;     // scale factor at the closed end of the animation

  Event<> OnTurnedOn;   // raised when the in-animation has finished
  Event<> OnTurnedOff;  // raised when the panel has been deactivated

  void TurnOn();
  void TurnOff();
  // Without animation (set-up, tests of what follows).
  void TurnOnImmediate();
  void TurnOffImmediate();
  State GetState() const { return m_state; }
  bool IsOn() const { return m_state == State::On || m_state == State::TurningOn; }

 protected:
  void Awake() override;

 private:
  CanvasGroup* Group();
  void Finish(State state);

  State m_state = State::On;
  float m_restScale = 1;  // x scale of the fully open panel, as authored
};

}  // namespace Engine
