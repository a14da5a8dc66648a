/*
 * Keeps an on/off value and its graphic's active state in step; a click goes through SetIsOn,
 * which ignores an unchanged value.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
  if (on == m_isOn) return;
  SetIsOnWithoutNotify(on);
  // Raised last, so listeners already find the new state and graphic in place.
  onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  m_isOn = on;
  ShowState();
}

void Toggle::SetGraphic(GameObject* g) {
  m_graphic = g;
  ShowState();
}

void Toggle::ShowState() {
  if (GameObject* g = m_graphic.Get()) g->SetActive(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (!m_interactable || !IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(GetGameObject())) return;
  data.Use();
  SetIsOn(!m_isOn);
}

}  // namespace Engine
