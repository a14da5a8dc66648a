#pragma once
// UiFitWidth: shrinks a UI element (never grows it) so that its width, with
// a margin on each side, fits inside its parent's, so a bar or a panel laid
// out for a wide screen stays whole on a narrow one. It follows the screen
// every frame. A component of the element it fits.
#include "engine/core/component.h"

namespace MFN::Map {

class UiFitWidth : public Engine::Component {
 public:
  float _margin = 16;  // layout units kept free at each side

  // The scale that fits now (1 when the element fits as it is).
  float FittingScale() const;

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace MFN::Map
