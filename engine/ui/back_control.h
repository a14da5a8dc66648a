#pragma once
// BackControl: marks a screen's own back or close button as the answer to
// the engine's back request (the Esc key, or a script's "Escape" key). The
// request presses the most recently enabled control that a tap at its
// centre would reach, with a pointer down and up through the event system
// as a tap would, so the button keeps its own rules (interactable, double-tap
// guard, sound). A covered control (under a popup, a loading screen) is
// passed over; with none left (the title screen) the request does nothing.
// Lives on the button's UI element.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

class BackControl : public Component {
 public:
  // Queues a back request; the next frame's input phase answers it.
  static void RequestBack();
  // Answers a back request now: the control that was pressed, or none.
  static BackControl* AnswerBack();
  // The pointer id of the presses (not a finger's, not the mouse's).
  static constexpr int kPointerId = -100;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Whether a tap at the control's centre would reach it; sets that centre.
  bool Reachable(Vector2& centre);
};

}  // namespace Engine
