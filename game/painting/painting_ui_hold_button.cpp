/*
 * Turns a press into either a completed hold or an early release. HandleDown starts the count,
 * Update adds frame time and raises m_eventHeld once m_holdTime is reached, and HandleUp gives the
 * hint if m_holding is still set, which Update clears on completion.
 */
#include "game/painting/painting_ui_hold_button.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/painting/detail/painting_audio.h"

namespace MFN::Painting {

void PaintingUIHoldButton::OnDisable() {
  GeneralUIButton::OnDisable();
  // Cleared without ShowHint, so a press cut short by disabling gives no hint.
  m_holding = false;
  SetProgress(0);
  CancelInvoke("HideHint");
  if (auto* hint = m_hint.Get()) hint->SetActive(false);
}

void PaintingUIHoldButton::HandleDown() {
  GeneralUIButton::HandleDown();
  m_holding = true;
  m_held = 0;
  SetProgress(0);
}

void PaintingUIHoldButton::HandleUp() {
  GeneralUIButton::HandleUp();
  const bool early = m_holding;  // a completed hold has already ended its press
  m_holding = false;
  SetProgress(0);
  if (early) ShowHint();
}

void PaintingUIHoldButton::ShowHint() {
  detail::PlayVo(m_voTapped);
  Engine::GameObject* hint = m_hint.Get();
  if (!hint) return;
  hint->SetActive(true);
  Engine::Tween::Cancel(hint);
  Engine::Tween::Scale(hint, {0, 0, 0}, {1, 1, 1}, 0.25f).SetEase(Engine::Ease::OutBack);
  Engine::Ref<Engine::GameObject> ref(hint);
  // A second early release restarts the full hint time instead of being cut off by the first
  // timer.
  CancelInvoke("HideHint");
  Invoke("HideHint", m_hintTime, [ref] {
    if (auto* h = ref.Get()) h->SetActive(false);
  });
}

void PaintingUIHoldButton::Update() {
  if (!m_holding) return;
  m_held += Engine::Time::DeltaTime();
  // Held for 0.25 s of 1 s, the ring is a quarter full; a hold time of 0 counts as full without
  // dividing.
  SetProgress(m_holdTime > 0 ? m_held / m_holdTime : 1);
  if (m_held < m_holdTime) return;
  // Once per press: lifting the finger afterwards does nothing more.
  m_holding = false;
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
