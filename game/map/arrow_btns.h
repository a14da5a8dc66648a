#pragma once
// ArrowBtns: the map's four arrow buttons. Turns a press into a direction
// (the map moves the other way, the view shows more of that side) and
// raises Event_MoveMap once enabled. A component of the map scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"

class ArrowBtns : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::GameObject>> _btns;  // the arrow buttons

  Engine::Event<Engine::Vector2> Event_MoveMap;

  // Grows the buttons in and passes presses on from now.
  void EnableBtns();
  // 0 left, 1 right, 2 up, 3 down; any other code is a step of zero.
  void UE_MoveMap(int direction);
  bool Active() const { return _active; }

 protected:
  void Awake() override;

 private:
  bool _active = false;
};
