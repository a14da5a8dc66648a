/*
 * Runs the bar of character buttons. The bar hides them in Awake, grows them in EnableBtns and
 * passes a character on to its button, which pulses and turns on. A button ignores the pointer
 * until ShowCompleted has run; from then on a click plays a sound and raises Event_Tap with its
 * character.
 */
#include "game/map/rescue_alert_button_bar.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/map/detail/map_audio.h"

namespace MFN::Map {

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& ref, bool active) {
  if (Engine::GameObject* go = ref.Get()) go->SetActive(active);
}
}  // namespace

void RescueAlertButtonBarBtn::OnEnable() { SetActive(_btnOff, true); }

void RescueAlertButtonBarBtn::ShowActive() {
  Engine::Ref<RescueAlertButtonBarBtn> self(this);
  // If EnableBtns starts at the same moment, the seventh button has finished growing after 0.6 +
  // 0.3 = 0.9 seconds, so this delay keeps the two scale tweens apart.
  Engine::Tween::Scale(GetGameObject(), {1.2f, 1.2f, 0}, 0.4f)
      .SetDelay(1.2f)
      .SetEase(Engine::Ease::InOutQuad)
      .SetLoopPingPong(1)
      .OnStart([self] {
        if (auto* b = self.Get()) b->ShowCompleted();
      });
}

void RescueAlertButtonBarBtn::ShowCompleted() {
  SetActive(_btnOff, false);
  SetActive(_btnOn, true);
  _isInteractive = true;
}

void RescueAlertButtonBarBtn::OnPointerDown(Engine::PointerEventData&) {
  if (!_isInteractive) return;
  SetActive(_btnOff, false);
  SetActive(_btnOn, false);
  SetActive(_btnPressed, true);
}

void RescueAlertButtonBarBtn::OnPointerUp(Engine::PointerEventData&) {
  if (!_isInteractive) return;
  SetActive(_btnOn, true);
  SetActive(_btnPressed, false);
}

void RescueAlertButtonBarBtn::OnPointerClick(Engine::PointerEventData&) {
  if (!_isInteractive) return;
  detail::PlaySfx(_sfx);
  Event_Tap.Raise(_character);
}

void RescueAlertButtonBar::Awake() {
  // Scaled to zero instead of switched off, so the buttons stay active for EnableBtns to grow.
  for (auto& b : _characterAlertBtns)
    if (auto* btn = b.Get()) btn->GetTransform()->SetLocalScale({0, 0, 0});
}

void RescueAlertButtonBar::EnableBtns() {
  // The delay follows the index, so an empty slot leaves a gap in the rhythm.
  for (size_t i = 0; i < _characterAlertBtns.size(); ++i)
    if (auto* btn = _characterAlertBtns[i].Get())
      Engine::Tween::Scale(btn->GetGameObject(), {1, 1, 0}, 0.3f)
          .SetEase(Engine::Ease::OutBack)
          .SetDelay(0.1f * static_cast<float>(i));
}

void RescueAlertButtonBar::ShowCharacterBtnActive(Globals::CHARACTERS character, bool) {
  const auto i = static_cast<size_t>(character);
  if (i < _characterAlertBtns.size())
    if (auto* btn = _characterAlertBtns[i].Get()) btn->ShowActive();
}

void RescueAlertButtonBar::Show(Globals::CHARACTERS character, bool) { ShowCharacterBtnActive(character, false); }

}  // namespace MFN::Map
