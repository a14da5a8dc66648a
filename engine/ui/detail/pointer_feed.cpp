#include "engine/ui/detail/pointer_feed.h"

#include "engine/input/input.h"

namespace Engine::detail {

std::vector<PointerSample> ReadPointers() {
  std::vector<PointerSample> out;
  using P = PointerSample::Phase;
  // Touches take precedence: with the mouse reported as the first touch, the
  // left button would otherwise press twice.
  if (Input::TouchCount() > 0) {
    for (const Touch& t : Input::Touches()) {
      P phase = t.phase == TouchPhase::Began ? P::Down
                : (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) ? P::Up
                                                                                   : P::Move;
      out.push_back({t.fingerId, phase, t.position});
    }
    return out;
  }
  if (!Input::MousePresent()) return out;
  Vector2 mouse(Input::MousePosition());
  if (Input::GetMouseButtonDown(0))
    out.push_back({-1, P::Down, mouse});
  else if (Input::GetMouseButtonUp(0))
    out.push_back({-1, P::Up, mouse});
  else
    out.push_back({-1, P::Move, mouse});
  return out;
}

}  // namespace Engine::detail
