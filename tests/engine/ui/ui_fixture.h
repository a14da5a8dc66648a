#pragma once
// A UI scene for tests: a screen of a chosen size, a main camera with a 2D
// physics raycaster, an overlay canvas with a graphic raycaster and an
// event system; helpers to add images and colliders.
#include <string>

#include "engine/physics2d/box_collider2d.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

class UiTest : public EngineTest {
 protected:
  void SetUp() override;
  // An image under `parent` (the canvas when none), anchored at the bottom left.
  Engine::Image* AddImage(const std::string& name, Engine::Rect screenRect, Engine::Transform* parent = nullptr);
  // A world-space box collider at (x, y, z) of the given size, with an optional sprite renderer order.
  Engine::BoxCollider2D* AddCollider(const std::string& name, Engine::Vector3 at, Engine::Vector2 size,
                                     int sortingOrder = 0);
  // Names of everything under a screen position, front-most first.
  std::vector<std::string> HitNames(Engine::Vector2 screen);
  // A tap through the event system.
  void Tap(Engine::Vector2 at);

  Engine::Camera* camera = nullptr;
  Engine::Canvas* canvas = nullptr;
  Engine::EventSystem* events = nullptr;
};

}  // namespace Marrowfen::Testing
