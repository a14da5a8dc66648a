#pragma once
// PaintingLayerOutline: the canvas child "Layer - Outline", a sprite that
// shows the page's line art over (or under) the drawing. Created and
// initialised by its canvas and lives as long as it.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {
class Material;
class Sprite;
class SpriteRenderer;
class SortingGroup;
}  // namespace Engine

namespace FernHall::Games::Painting {

class PaintingPageCanvas;

class PaintingLayerOutline : public Engine::Component {
 public:
  ~PaintingLayerOutline() override;
  void Init(const PaintingPageCanvas& config);

  Engine::Sprite* sprite() const;
  Engine::Vector3 scale() const;
  void SetSortingOrder(int order);

 private:
  Engine::Ref<Engine::SpriteRenderer> m_spriteRenderer;
  Engine::Ref<Engine::SortingGroup> m_sortingGroup;
  std::unique_ptr<Engine::Material> m_material;  // the canvas layer shader, owned
};

}  // namespace FernHall::Games::Painting
