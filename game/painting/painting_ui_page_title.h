#pragma once
// PaintingUIPageTitle: keeps the activity's title in the space between the
// top of its layout band (the screen's, unless the screen is narrower than
// the layout) and the page as the chosen camera shows it, centred over
// the page and shrunk to fit that space (hidden when even a third of its
// size would not fit), so it never covers the page's line art.
#include "engine/core/component.h"

namespace MFN::Painting {

class PaintingLogic;

class PaintingUIPageTitle : public Engine::Component {
 public:
  Engine::Ref<PaintingLogic> m_paintingLogic;
  float m_margin = 6;  // screen pixels kept free above and below the title

 protected:
  void LateUpdate() override;
};

}  // namespace MFN::Painting
