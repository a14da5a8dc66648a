#pragma once
// Components that size a sprite when they are created: to cover the main
// camera's view (ResizeSpriteToCamera), to its width (ResizeSpriteWidthToCamera),
// or to the parent's sprite renderer (ResizeSpriteToParentSprite).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace Engine {
class SpriteRenderer;
}

namespace FernHall::Utils {

class ResizeSpriteToCamera : public Engine::Component {
 public:
  bool m_keepAspect = true;  // one factor for both axes, covering the whole view
  float m_xScale = 1;
  float m_yScale = 1;

 protected:
  void Awake() override;
};

class ResizeSpriteWidthToCamera : public Engine::Component {
 protected:
  void Awake() override;
};

class ResizeSpriteToParentSprite : public Engine::Component {
 public:
  Engine::Ref<Engine::SpriteRenderer> parentRenderer;
  Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
  Engine::Vector2 size{1, 1};  // the last size applied

 protected:
  void Awake() override;
};

}  // namespace FernHall::Utils
