/*
 * Drives a button's scale, background and touch flag from pointer events and from its show and
 * hide tweens. Show and Hide each cancel pending calls and running tweens before starting their
 * own, and both end in ReEnable. Pointer events notify the listeners first and then call a virtual
 * handler that subclasses can replace.
 */
#include "game/painting/general_ui_button.h"

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/painting/detail/painting_audio.h"

namespace MFN::Painting {

using Engine::Ease;
using Engine::Tween;

void GeneralUIButton::Awake() {
  // Must be read before the scale is set to zero below, because Show and OnPointerUp grow the
  // button back to this value.
  m_defaultScale = GetTransform()->LocalScale();
  const float d = DOWN_SCALE_AMOUNT;
  // A fixed amount is subtracted, not a proportion: a scale of 1 shrinks to 0.95, a scale of 2 to
  // 1.95.
  m_downScale = m_defaultScale - Engine::Vector3{d, d, d};
  if (m_hideOnAwake) {
    GetTransform()->SetLocalScale({0, 0, 0});
    m_touchEnabled = false;
    if (m_autoShowOnAwake) Invoke("Show", m_showDelay, [this] { Show(); });
  }
}

void GeneralUIButton::OnEnable() {
  ShowBackground(false);
  // With the automatic show on, only a finished show enables touch.
  if (!m_autoShowOnAwake) m_touchEnabled = true;
}

void GeneralUIButton::OnDisable() {
  CancelInvoke("ReEnable");
  CancelInvoke("Show");
  m_touchEnabled = false;
}

void GeneralUIButton::Show() {
  // An early manual show drops the automatic one still waiting.
  CancelInvoke("Show");
  Tween::Cancel(GetGameObject());
  Tween::Scale(GetGameObject(), m_defaultScale, 0.25f).SetEase(Ease::OutBack).OnComplete([this] { ReEnable(); });
}

void GeneralUIButton::Hide() {
  CancelInvoke("Show");
  CancelInvoke("ReEnable");
  m_touchEnabled = false;
  Tween::Cancel(GetGameObject());
  // Touch comes back when the hide ends, on a button of size zero.
  Tween::Scale(GetGameObject(), {0, 0, 0}, 0.25f).SetEase(Ease::OutBack).OnComplete([this] { ReEnable(); });
}

void GeneralUIButton::ReEnable() {
  CancelInvoke("ReEnable");
  m_touchEnabled = true;
}

void GeneralUIButton::OnPointerDown(Engine::PointerEventData&) {
  if (m_eventDown.HasListeners()) m_eventDown(this);
  Tween::Scale(GetGameObject(), m_downScale, 0.1f).SetEase(Ease::OutSine);
  HandleDown();
}

void GeneralUIButton::OnPointerClick(Engine::PointerEventData&) {
  if (m_preventDoubleTap) {
    if (!m_touchEnabled) return;
    m_touchEnabled = false;
    // A click accepted at second 0 blocks others until second 2, unless a show or hide tween
    // completes sooner and calls ReEnable itself.
    Invoke("ReEnable", REENABLE_DELAY, [this] { ReEnable(); });
  }
  if (m_eventClick.HasListeners()) m_eventClick(this);
  HandleClick();
}

void GeneralUIButton::OnPointerUp(Engine::PointerEventData&) {
  if (m_eventUp.HasListeners()) m_eventUp(this);
  Tween::Scale(GetGameObject(), m_defaultScale, 0.2f).SetEase(Ease::OutBack);
  HandleUp();
}

void GeneralUIButton::PlayVO() { detail::PlayVo(m_voDefault); }
void GeneralUIButton::HandleDown() { ShowBackground(true); }
void GeneralUIButton::HandleClick() { PlayVO(); }
void GeneralUIButton::HandleUp() { ShowBackground(false); }

void GeneralUIButton::ShowBackground(bool pressed) {
  if (auto* d = m_backgroundStateDefault.Get()) d->SetActive(!pressed);
  if (auto* p = m_backgroundStateDown.Get()) p->SetActive(pressed);
}

}  // namespace MFN::Painting
