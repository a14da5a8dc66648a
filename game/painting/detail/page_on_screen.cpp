/*
 * Converts between world, layout and screen coordinates for the painting page and UI elements.
 * PageScreenRect projects the canvases through the main camera and merges them into one rectangle.
 * CoverScreenRect relies on ElementScreenRect twice: first to find the element's current scale,
 * then to measure how far the resized element still is from its target.
 */
#include "game/painting/detail/page_on_screen.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_logic.h"

namespace MFN::Painting::detail {

std::optional<Engine::Rect> PageScreenRect(const FernHall::Games::Painting::PaintingLogic& logic) {
  Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return std::nullopt;
  // The bounds start inside out, so the first canvas replaces all four. If no canvas counts, x1
  // stays below x0, which is the test for an empty result.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const auto& ref : logic.canvases()) {
    const auto* canvas = ref.Get();
    if (!canvas || !canvas->IsInitialised()) continue;
    const Engine::Vector2 c = canvas->position();
    const float hw = canvas->canvasWidth() / 2, hh = canvas->canvasHeight() / 2;
    const Engine::Vector3 a = camera->WorldToScreenPoint({c.x - hw, c.y - hh, 0});
    const Engine::Vector3 b = camera->WorldToScreenPoint({c.x + hw, c.y + hh, 0});
    // Both corners enter both minimum and maximum, so the result does not depend on which one
    // projects further left or lower.
    x0 = std::min({x0, a.x, b.x});
    y0 = std::min({y0, a.y, b.y});
    x1 = std::max({x1, a.x, b.x});
    y1 = std::max({y1, a.y, b.y});
  }
  if (x1 < x0) return std::nullopt;
  return Engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

Engine::Rect ElementScreenRect(const Engine::RectTransform& element) {
  const auto corners = element.GetWorldCorners();
  Engine::Vector3 a = corners[0], c = corners[2];
  // An overlay canvas lays its elements out in screen pixels already.
  auto* canvas = element.GetGameObject()->GetComponentInParent<Engine::Canvas>(true);
  const bool overlay = !canvas || canvas->GetRenderMode() == Engine::Canvas::RenderMode::ScreenSpaceOverlay;
  if (!overlay)
    if (Engine::Camera* camera = Engine::Camera::Main()) {
      a = camera->WorldToScreenPoint(a);
      c = camera->WorldToScreenPoint(c);
    }
  return {a.x, a.y, c.x - a.x, c.y - a.y};
}

void CoverScreenRect(Engine::RectTransform& element, const Engine::Rect& screen) {
  const Engine::Rect now = ElementScreenRect(element);
  const Engine::Vector2 size = element.Size();
  // The sizes become divisors below, and a zero scale would be one too; such an element is left
  // untouched.
  if (size.x <= 0 || size.y <= 0 || now.width <= 0 || now.height <= 0) return;
  // Screen pixels per layout unit, from the element as it is laid out now.
  const Engine::Vector2 scale{now.width / size.x, now.height / size.y};
  // An element 200 units wide that shows as 400 pixels has scale 2, so covering 600 pixels takes
  // 300 units.
  element.SetSizeDelta({screen.width / scale.x, screen.height / scale.y});
  // Sized first: with a pivot off the centre the resize moves the centre too.
  const Engine::Vector2 shift = screen.center() - ElementScreenRect(element).center();
  element.SetAnchoredPosition(element.AnchoredPosition() + Engine::Vector2{shift.x / scale.x, shift.y / scale.y});
}

}  // namespace MFN::Painting::detail
