#pragma once
// PaintingUIHoldButton: a button that acts only when held down for
// m_holdTime seconds, so a passing tap of a small hand does nothing. A
// radial ring (m_progress, a filled image) grows round the button while it
// is held and empties when it is let go early. Used for the fresh page.
#include "engine/core/event.h"
#include "engine/ui/image.h"
#include "game/painting/general_ui_button.h"

namespace MFN::Painting {

class PaintingUIHoldButton : public GeneralUIButton {
 public:
  float m_holdTime = 1;                  // seconds
  Engine::Ref<Engine::Image> m_progress;  // filled image: how far the hold has come
  Engine::AssetKey m_sfxDone;             // played when the hold completes
  Engine::Event<PaintingUIHoldButton*> m_eventHeld;

  bool IsHolding() const { return m_holding; }

 protected:
  void OnDisable() override;
  void Update() override;
  void HandleDown() override;
  void HandleUp() override;

 private:
  void SetProgress(float amount);

  bool m_holding = false;
  float m_held = 0;
};

}  // namespace MFN::Painting
