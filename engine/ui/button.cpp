/*
 * Turns pointer events into a pressed flag, a tint and the click event. The handlers and OnDisable
 * push the tint at once, while LateUpdate in the header reapplies it to catch changes in flags or
 * canvas groups.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine {

void Button::SetInteractable(bool v) {
  m_interactable = v;
  if (!v) m_pressed = false;
}

bool Button::IsInteractable() const {
  return m_interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Button::SetTargetGraphic(Graphic* g) { m_target = g; }

Graphic* Button::TargetGraphic() const {
  if (Graphic* g = m_target.Get()) return g;
  return GetComponent<Graphic>();
}

void Button::OnPointerDown(PointerEventData&) {
  m_pressed = IsInteractable();
  ApplyTint();
}
void Button::OnPointerUp(PointerEventData&) {
  m_pressed = false;
  ApplyTint();
}
void Button::OnDisable() {
  m_pressed = false;
  ApplyTint();
}
void Button::ApplyTint() {
  if (Graphic* g = TargetGraphic()) g->SetTint(CurrentTint());
}

void Button::OnPointerClick(PointerEventData& data) {
  // Checked again here, since the button may have become non-interactable after the pointer went
  // down; Use() is not called then.
  if (!IsInteractable()) return;
  data.Use();
  onClick.Raise();
}

Color Button::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return m_pressed ? pressedColor : normalColor;
}

}  // namespace Engine
