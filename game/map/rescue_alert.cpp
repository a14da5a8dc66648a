/*
 * Shows one character's map marker as an open or a completed icon, both picked from lists by the
 * character's number, and reports taps through Event_Tap. ShowStatic followed by
 * ShowPaintingCompleted plays the change from open to completed; Show and ShowAlreadyCompleted go
 * straight to one look. Those last three set the flag that lets taps through, while ShowStatic
 * leaves it as it was.
 */
#include "game/map/rescue_alert.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/map/detail/map_audio.h"

namespace MFN::Map {

using Engine::GameObject;

GameObject* RescueAlert::Entry(const std::vector<Engine::Ref<GameObject>>& list) const {
  // A number past the end gives null: with three entries, 0 to 2 find an icon and 3 finds none.
  const auto i = static_cast<size_t>(_character);
  return i < list.size() ? list[i].Get() : nullptr;
}

void RescueAlert::Show() {
  _isActive = true;
  GetGameObject()->SetActive(true);
  ShowCharacterIcon(false, true);
  detail::PlaySfx(_sfxShow);
}

void RescueAlert::ShowStatic() {
  GetGameObject()->SetActive(true);
  if (GameObject* open = Entry(_characterAlerts)) open->SetActive(true);
  if (GameObject* done = Entry(_characterCompletes)) done->SetActive(false);
}

void RescueAlert::ShowAlreadyCompleted() {
  _isActive = true;
  GetGameObject()->SetActive(true);
  ShowCharacterIcon(true, false);
}

void RescueAlert::ShowCharacterIcon(bool completed, bool pulseAnimation) {
  if (completed) {
    for (auto& c : _characterCompletes)
      if (GameObject* go = c.Get()) go->SetActive(false);
    if (GameObject* done = Entry(_characterCompletes)) done->SetActive(true);
    return;
  }
  for (auto& a : _characterAlerts)
    if (GameObject* go = a.Get()) go->SetActive(false);
  if (GameObject* open = Entry(_characterAlerts)) {
    open->SetActive(true);
    if (pulseAnimation) Pulse(open);
  }
}

void RescueAlert::Pulse(GameObject* rescue) {
  if (!rescue) return;
  // The target is relative to the icon's own scale, so 0.5 swings between 0.5 and 0.6. The loop
  // count of -1 repeats without end.
  Engine::Tween::Scale(rescue, rescue->GetTransform()->LocalScale() * 1.2f, 0.5f)
      .SetEase(Engine::Ease::InOutCirc)
      .SetLoopPingPong(-1);
}

void RescueAlert::ShowPaintingCompleted(float delay) {
  _isActive = true;
  GetGameObject()->SetActive(true);
  GameObject* open = Entry(_characterAlerts);
  if (open) open->SetActive(true);
  // Read before the shrink starts, because by the time the callback needs it the marker's scale is
  // zero.
  const Engine::Vector3 scale = GetTransform()->LocalScale();
  Engine::Ref<GameObject> openRef(open);
  Engine::Ref<RescueAlert> self(this);
  Engine::Tween::Scale(GetGameObject(), {0, 0, 0}, 0.3f)
      .SetDelay(delay)
      .SetEase(Engine::Ease::InBack)
      .OnComplete([self, openRef, scale] {
        RescueAlert* alert = self.Get();
        if (!alert) return;
        // The icons are swapped while the marker has no size, so the change itself isn't seen.
        if (GameObject* o = openRef.Get()) o->SetActive(false);
        if (GameObject* done = alert->Entry(alert->_characterCompletes)) done->SetActive(true);
        Engine::Tween::Scale(alert->GetGameObject(), scale, 0.4f).SetEase(Engine::Ease::OutBack);
        detail::PlaySfx(alert->_sfxComplete);
        detail::PlayVo(alert->_voComplete, 0.5f);
      });
}

void RescueAlert::OnPointerClick(Engine::PointerEventData&) {
  if (!_isActive) return;
  detail::PlaySfx(_sfxTap);
  Engine::Log::Info("TAP Character=" + Globals::Name(_character));
  Event_Tap.Raise(this, _character);
}

}  // namespace MFN::Map
