/*
 * Times a press and raises m_eventHeld once it has lasted m_holdTime, drawing the fraction reached
 * on the ring.
 */
#include "game/painting/painting_ui_hold_button.h"

#include "engine/core/time.h"
#include "game/painting/detail/painting_audio.h"

namespace MFN::Painting {

void PaintingUIHoldButton::OnDisable() {
  GeneralUIButton::OnDisable();
  m_holding = false;
  SetProgress(0);
}

void PaintingUIHoldButton::HandleDown() {
  GeneralUIButton::HandleDown();
  m_holding = true;
  m_held = 0;
  SetProgress(0);
}

void PaintingUIHoldButton::HandleUp() {
  GeneralUIButton::HandleUp();
  m_holding = false;
  SetProgress(0);
}

void PaintingUIHoldButton::Update() {
  if (!m_holding) return;
  m_held += Engine::Time::DeltaTime();
  // A hold time of zero or less shows a full ring without dividing by it, and the press then
  // completes on its first update.
  SetProgress(m_holdTime > 0 ? m_held / m_holdTime : 1);
  if (m_held < m_holdTime) return;
  // Once per press: lifting the finger afterwards does nothing more.
  m_holding = false;
  // The ring is not emptied here: it stays full until the release or a disable clears it.
  detail::PlaySfx(m_sfxDone);
  if (m_eventHeld.HasListeners()) m_eventHeld(this);
}

void PaintingUIHoldButton::SetProgress(float amount) {
  if (auto* ring = m_progress.Get()) {
    ring->SetFillAmount(amount);
    ring->GetGameObject()->SetActive(amount > 0);
  }
}

}  // namespace MFN::Painting
