/*
 * Keeps the arrow buttons at zero scale until they are enabled, then turns press codes into unit
 * steps.
 */
#include "game/map/arrow_btns.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

void ArrowBtns::Awake() {
  for (auto& b : _btns)
    if (Engine::GameObject* go = b.Get()) go->GetTransform()->SetLocalScale({0, 0, 0});
}

void ArrowBtns::EnableBtns() {
  for (auto& b : _btns)
    if (Engine::GameObject* go = b.Get()) Engine::Tween::Scale(go, {1, 1, 0}, 0.3f).SetEase(Engine::Ease::OutBack);
  _active = true;
}

void ArrowBtns::UE_MoveMap(int direction) {
  if (!_active) return;
  Engine::Vector2 translation{0, 0};
  switch (direction) {
    // MapMover subtracts the step it is given, so {-1, 0} slides the map right and shows more of
    // its left side.
    case 0: translation = {-1, 0}; break;
    case 1: translation = {1, 0}; break;
    case 2: translation = {0, 1}; break;
    case 3: translation = {0, -1}; break;
    default: break;
  }
  Event_MoveMap.Raise(translation);
}
