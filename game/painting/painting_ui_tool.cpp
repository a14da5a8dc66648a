/*
 * Keeps one tool button selected and passes its settings to the painting logic. A tap on a button
 * calls the controller's SetTool, which fills the line configuration, moves the selection and then
 * switches the logic's tool. A button changes its look on selection only after Show has marked it
 * as shown, so Show has to run before SetDefault if the default tool is to appear selected.
 */
#include "game/painting/painting_ui_tool.h"

#include "engine/core/log_tag.h"
#include "game/painting/detail/painting_audio.h"
#include "game/painting/painting_logic.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingUIToolController"};

namespace MFN::Painting {

void PaintingUIToolController::SetDefault() {
  if (m_selectedTool) return;
  Engine::Transform* container = m_toolContainer.Get();
  if (!container) return;
  auto buttons = container->GetGameObject()->GetComponentsInChildren<PaintingUIToolButton>();
  if (!buttons.empty()) SetTool(buttons.front());
}

void PaintingUIToolController::Show(float delay) {
  Engine::Transform* container = m_toolContainer.Get();
  if (!container) return;
  for (PaintingUIToolButton* b : container->GetGameObject()->GetComponentsInChildren<PaintingUIToolButton>(true))
    b->Show(delay);
}

void PaintingUIToolController::SetTool(PaintingUIToolButton* button) {
  MFN_WARN_FAIL_COND(!button, kLog, "Button trying to be set is null!");
  PaintingLogic* logic = m_paintingLogic.Get();
  // Without a logic the selection still moves between the buttons; only the line configuration and
  // the tool switch are skipped.
  if (logic) {
    auto& line = logic->lineConfig();
    line.scale = button->brushScale();
    line.brush = button->brushConfig();
    line.texture = button->patternTexture();
  }
  // Deselecting first means that picking the current tool again leaves it selected.
  if (PaintingUIToolButton* previous = m_selectedTool.Get()) previous->Deselect();
  m_selectedTool = button;
  button->Select();
  // Ignored by the logic while capturing; the line configuration changed all the same.
  if (logic) logic->SelectTool(button->toolType());
}

void PaintingUIToolButton::OnEnable() {
  // The looks are set directly because Deselect leaves them alone until the button has been shown.
  if (auto* on = m_imageOn.Get()) on->SetActive(false);
  if (auto* off = m_imageOff.Get()) off->SetActive(true);
  Deselect();
}

// Before Show, only the flag is recorded and the off look from OnEnable remains.
void PaintingUIToolButton::Select() {
  m_selected = true;
  if (m_showing) ShowLook(true);
}

void PaintingUIToolButton::Deselect() {
  m_selected = false;
  if (m_showing) ShowLook(false);
}

void PaintingUIToolButton::Show(float) { m_showing = true; }

void PaintingUIToolButton::ShowLook(bool on) {
  if (auto* i = m_imageOn.Get()) i->SetActive(on);
  if (auto* i = m_imageOff.Get()) i->SetActive(!on);
}

void PaintingUIToolButton::OnPointerClick(Engine::PointerEventData&) {
  if (auto* controller = m_toolController.Get()) controller->SetTool(this);
  detail::PlayVo(m_voToolName);
  detail::PlaySfx(m_sfxTap);
}

}  // namespace MFN::Painting
