#pragma once
// ParentGate: the age gate. A grown-up types a four-digit year of birth on
// an on-screen number pad; the gate passes when the age it gives lies
// between minAge and 129. Placed in a scene (its pad keys and boxes are
// bound to its operations); reports through Event_Complete. It destroys its
// own object once passed, or its container once closed.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/component.h"

namespace Engine {
class Text;
class ShakeEffect;
}  // namespace Engine

class ParentGate : public Engine::Component {
 public:
  static constexpr int kDigits = 4;
  static constexpr int kOldestAge = 129;
  static constexpr float kDestroyDelay = 0.5f;  // seconds
  static constexpr float kWrongPause = 0.5f;    // seconds the shake shows before the boxes clear
  static constexpr const char* kEmptyBox = "_";

  // The four digit boxes, left to right (thousands to units); only the first four are read.
  std::vector<Engine::Ref<Engine::Text>> textBoxes;
  int minAge = 16;
  Engine::Ref<Engine::ShakeEffect> _shakeEffect;
  int _shakePower = 20;  // largest shake offset, canvas pixels

  // true when passed, false when closed.
  Engine::Event<bool> Event_Complete;

  void OnClickTextBox(int index);
  void OnClickNumber(int num);
  void OnClickClose();

  int Index() const { return _index; }
  // The calendar year of the device's local date.
  static int CurrentYear();

 private:
  void CheckAge();
  Engine::Routine WrongAnswer();
  void DestroyLater(Engine::GameObject* target);

  int _index = 0;
  bool _finished = false;  // passed or closed: the pad does nothing more
};
