#pragma once
// Boot: on the first scene, before its first frame, initialises the player
// profiles and loads the main menu directly (no loading display: there is
// nothing on screen yet to cover).
#include "engine/core/component.h"

namespace MFN {

class Boot : public Engine::Component {
 protected:
  void Start() override;
};

}  // namespace MFN
