/*
 * Scales an element down evenly to suit its parent's width, writing the transform only when the
 * scale changes.
 */
#include "game/map/ui_fit_width.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace MFN::Map {

float UiFitWidth::FittingScale() const {
  const auto* rt = GetComponent<Engine::RectTransform>();
  if (!rt) return 1;
  const float width = rt->Size().x;
  const float room = rt->ParentRect().width - 2 * _margin;
  // With margin 16, a parent 400 wide leaves 368; an element 460 wide gets 0.8.
  return width > 0 && room > 0 ? std::min(1.0f, room / width) : 1.0f;
}

void UiFitWidth::Fit() {
  const float s = FittingScale();
  Engine::Transform* t = GetTransform();
  if (t->LocalScale().x != s) t->SetLocalScale({s, s, 1});
}

}  // namespace MFN::Map
