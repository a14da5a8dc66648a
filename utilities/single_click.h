#pragma once
// SingleClick: makes a UI button answer one tap at a time. A tap pulses the
// object's scale and locks the button (and its event trigger) for
// `delayEnable` seconds. Bound to the button's tap in the scene.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Button;
class EventTrigger;
}  // namespace Engine

namespace Fernhall {

class SingleClick : public Engine::Component {
 public:
  float delayEnable = 3;     // seconds the control stays locked after a tap
  bool IsInteractive = true;  // whether the next tap is accepted
  Engine::Ref<Engine::Button> button;
  Engine::Ref<Engine::EventTrigger> eventTrigger;

  void OnInteraction();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Unlock();
};

}  // namespace Fernhall
