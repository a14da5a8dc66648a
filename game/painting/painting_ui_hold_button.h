#pragma once
// PaintingUIHoldButton: a button that acts only when held down for
// m_holdTime seconds, so a passing tap of a small hand does nothing to the
// page. A radial ring (m_progress, a filled image) grows round the button
// while it is held and empties when it is let go early; a press let go
// early also says and shows how to use it (m_voTapped, m_hint) for
// m_hintTime seconds. Used for the fresh page.
#include "engine/core/event.h"
#include "engine/ui/image.h"
#include "game/painting/general_ui_button.h"

namespace MFN::Painting {

class PaintingUIHoldButton : public GeneralUIButton {
 public:
  float m_holdTime = 1;                  // seconds
  Engine::Ref<Engine::Image> m_progress;  // filled image: how far the hold has come
  Engine::AssetKey m_sfxDone;             // played when the hold completes
  Engine::AssetKey m_voTapped;            // said when let go too early ("Hold me ...")
  Engine::Ref<Engine::GameObject> m_hint;  // shown when let go too early
  float m_hintTime = 2;                    // seconds the hint stays
  Engine::Event<PaintingUIHoldButton*> m_eventHeld;

  bool IsHolding() const { return m_holding; }

 protected:
  void OnDisable() override;
  void Update() override;
  void HandleDown() override;
  void HandleUp() override;

 private:
  void SetProgress(float amount);
  void ShowHint();

  bool m_holding = false;
  float m_held = 0;
};

}  // namespace MFN::Painting
