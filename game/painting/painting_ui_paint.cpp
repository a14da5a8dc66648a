/*
 * Runs the colour palette, from laying out the buttons to putting the picked colour into the
 * logic's line configuration. A tap goes from the button to its controller's SetPaint, which moves
 * the selection ring and tells the colour listeners. Buttons start at zero scale, so they stay
 * unseen until the controller's Show grows them.
 */
#include "game/painting/painting_ui_paint.h"

#include <cmath>

#include "engine/core/log_tag.h"
#include "engine/tween/tween.h"
#include "game/painting/detail/painting_audio.h"
#include "game/painting/painting_logic.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogPaintingUIPaintController{"PaintingUIPaintController"};
static constexpr Engine::LogTag kLogPaintingUIPaintButton{"PaintingUIPaintButton"};

namespace MFN::Painting {

using Engine::Ease;
using Engine::Tween;

void PaintingUIPaintController::SetPaint(PaintingUIPaintButton* button) {
  MFN_WARN_FAIL_COND(!button, kLogPaintingUIPaintController, "Button trying to be set is null!");
  PaintingLogic* logic = m_paintingLogic.Get();
  // The line configuration holds its colour by value: it takes the button's colour as it is now.
  if (logic) logic->lineConfig().pointColor = button->pointColor();
  // The old button is deselected before the new one is selected, so a tap on the button already
  // chosen still ends with Select.
  if (PaintingUIPaintButton* previous = m_selectedPaint.Get()) previous->Deselect();
  m_selectedPaint = button;
  button->Select();
  // Raised last, so listeners already find the new colour in the line configuration and the new
  // button in selectedPaint().
  if (logic && logic->EVENT_COLOR_SELECTED.HasListeners()) logic->EVENT_COLOR_SELECTED(button->pointColor());
}

void PaintingUIPaintController::SetDefault() {
  // An earlier choice is kept. Without one, m_defaultColour wins, then the first button found
  // among the children.
  if (m_selectedPaint) return;
  if (PaintingUIPaintButton* d = m_defaultColour.Get()) return SetPaint(d);
  auto buttons = GetGameObject()->GetComponentsInChildren<PaintingUIPaintButton>();
  if (!buttons.empty()) SetPaint(buttons.front());
}

void PaintingUIPaintController::Show(float delay) {
  auto buttons = GetGameObject()->GetComponentsInChildren<PaintingUIPaintButton>(true);
  // With a delay of 0.5, the buttons start to grow at 0.5, 0.6, 0.7 s and so on.
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->Show(delay + 0.1f * float(i));
}

void PaintingUIPaintButton::Awake() {
  if (auto* outline = m_outline.Get()) outline->GetTransform()->SetLocalScale({0, 0, 0});
  GetTransform()->SetLocalScale({0, 0, 0});
  UpdateIconColor();
}

void PaintingUIPaintButton::UpdateIconColor() {
  Engine::Image* image = m_image.Get();
  if (!image) return;
  image->SetColor(m_colour);
  m_pointColor.SetColor(m_colour);
}

void PaintingUIPaintButton::Select() {
  if (auto* outline = m_outline.Get())
    Tween::Scale(outline->GetGameObject(), {1, 1, 1}, 0.25f).SetEase(Ease::OutSine);
}

void PaintingUIPaintButton::Deselect() {
  if (auto* outline = m_outline.Get())
    Tween::Scale(outline->GetGameObject(), {0, 0, 0}, 0.25f).SetEase(Ease::InSine);
}

void PaintingUIPaintButton::Show(float delay) {
  Tween::Scale(GetGameObject(), {1, 1, 1}, 0.25f).SetEase(Ease::OutBack).SetDelay(delay);
}

void PaintingUIPaintButton::Setup(PaintingUIPaintController* controller, const std::string& hex) {
  m_paintController = controller;
  // Parsed into a local, so a bad string cannot disturb m_colour.
  Engine::Color parsed;
  if (Engine::ColorUtility::TryParseHtmlString(hex, parsed))
    m_colour = parsed;
  else
    kLogPaintingUIPaintButton.Warning("'" + hex + "' is not an HTML colour; colour unchanged");
  UpdateIconColor();
}

void PaintingUIPaintButton::OnPointerClick(Engine::PointerEventData&) {
  if (auto* controller = m_paintController.Get()) controller->SetPaint(this);
  detail::PlaySfx(m_sfxTap);
}

void PaintingUIPaintLayoutGroup::GetRectTransforms() {
  m_rectTransform = Engine::EnsureRectTransform(GetGameObject());
  // The children are collected once and then reused, so they must all be in place before the first
  // call.
  if (!m_rectChildren.empty()) return;
  Engine::Transform* t = GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i)
    m_rectChildren.emplace_back(Engine::EnsureRectTransform(t->GetChild(i)->GetGameObject()));
}

void PaintingUIPaintLayoutGroup::Distribute() {
  GetRectTransforms();
  Engine::RectTransform* container = m_rectTransform.Get();
  if (!container) return;
  const float w = m_size.x, h = m_size.y, s = m_spacing;
  float y = 0;
  int column = 0;
  bool first = true;
  for (auto& ref : m_rectChildren) {
    Engine::RectTransform* child = ref.Get();
    if (!child) continue;
    child->SetSizeDelta({w, h});
    // The left column starts at x 0, the right one at the container's width less one button.
    // Adding w times the pivot turns that left edge into the anchored position.
    const float x0 = column == 0 ? 0 : container->Size().x - w;
    if (first) y -= h * child->Pivot().y;
    first = false;
    child->SetAnchoredPosition({x0 + w * child->Pivot().x, y});
    column = 1 - column;
    y -= s + h;
  }
  // y runs downwards as negative numbers, hence the absolute value. Three buttons 120 high with
  // spacing 10 and pivot 0.5 give 60 + 3 * 130 = 450.
  container->SetSizeDelta({container->SizeDelta().x, std::fabs(y)});
}

}  // namespace MFN::Painting
