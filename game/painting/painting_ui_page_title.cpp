/*
 * Refits the title to the gap above the page in every LateUpdate, working in screen pixels and
 * converting to layout units only at the end.
 */
#include "game/painting/painting_ui_page_title.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/painting/detail/page_on_screen.h"
#include "game/painting/painting_logic.h"

namespace MFN::Painting {

void PaintingUIPageTitle::LateUpdate() {
  auto* rt = GetComponent<Engine::RectTransform>();
  PaintingLogic* logic = m_paintingLogic.Get();
  if (!rt || !logic) return;
  const auto page = detail::PageScreenRect(*logic);
  if (!page) return;
  Engine::Transform* t = GetTransform();
  // The title is measured at full size; otherwise last frame's shrinking would feed into this
  // frame's factor.
  t->SetLocalScale({1, 1, 1});
  const Engine::Rect natural = detail::ElementScreenRect(*rt);
  if (natural.height <= 0 || rt->Size().x <= 0) return;
  // The space above the page reaches the top of the title's layout band (the screen's top on a wide screen).
  Engine::Transform* parent = GetTransform()->Parent();
  auto* band = parent ? parent->GetGameObject()->GetComponent<Engine::RectTransform>() : nullptr;
  const float top = band ? detail::ElementScreenRect(*band).yMax() : float(Engine::Screen::Height());
  const float gap = top - page->yMax();
  // With a gap of 60, a margin of 6 and a natural height of 96, k is (60 - 12) / 96 = 0.5.
  float k = std::clamp((gap - 2 * m_margin) / natural.height, 0.0f, 1.0f);
  if (k < 1.0f / 3) k = 0;
  t->SetLocalScale({k, k, 1});
  const Engine::Vector2 target{page->center().x, page->yMax() + gap / 2};
  // The centre is measured again after scaling, because scaling about an off-centre pivot moves
  // it.
  const Engine::Vector2 shift = target - detail::ElementScreenRect(*rt).center();
  const float unit = natural.width / rt->Size().x;  // screen pixels per layout unit
  rt->SetAnchoredPosition(rt->AnchoredPosition() + shift / unit);
}

}  // namespace MFN::Painting
