#pragma once
// Button: a clickable UI element. It raises onClick when a pointer goes down
// and up on it while it is interactable (and every canvas group above allows
// interaction), and tints its target graphic for pressed and disabled looks.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/ui/event_data.h"

namespace Engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  Event<> onClick;

  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool v);
  // Interactable, active and enabled, and allowed by the canvas groups above.
  bool IsInteractable() const;
  // The graphic that shows the button's state (the own graphic unless set).
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  bool IsPressed() const { return m_pressed; }

  // Tint multipliers of the target graphic's colour in each state.
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  // The tint the target graphic is drawn with now.
  Color CurrentTint() const;

 protected:
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }

 private:
  void ApplyTint();

  bool m_interactable = true;
  bool m_pressed = false;
  Ref<Graphic> m_target;
};

}  // namespace Engine
