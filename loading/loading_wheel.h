#pragma once
// LoadingWheel: spins its own object clockwise on screen by a fixed step
// each frame (not scaled by frame time), so it turns at the display's frame rate.
#include "engine/core/component.h"

namespace Fernhall::Loading {

class LoadingWheel : public Engine::Component {
 public:
  float Speed() const { return _speed; }
  void SetSpeed(float degreesPerFrame) { _speed = degreesPerFrame; }

 protected:
  void Update() override;

 private:
  float _speed = 5;  // degrees per frame
};

}  // namespace Fernhall::Loading
