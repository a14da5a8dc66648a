/*
 * Sets up the sprite that displays the page's line art from the canvas's settings. Init can run
 * again for another picture: the components and the material are reused, while sprite, scale,
 * position and sorting order are set afresh.
 */
#include "painting/canvas/painting_layer_outline.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/shader.h"
#include "painting/canvas/detail/layer_shader.h"
#include "painting/canvas/painting_page_canvas.h"

namespace FernHall::Games::Painting {

// Defined here because the unique_ptr needs the full Engine::Material type to delete it, and the
// header only declares it.
PaintingLayerOutline::~PaintingLayerOutline() = default;

void PaintingLayerOutline::Init(const PaintingPageCanvas& config) {
  auto* go = GetGameObject();
  m_spriteRenderer = go->GetComponent<Engine::SpriteRenderer>();
  if (!m_spriteRenderer) m_spriteRenderer = go->AddComponent<Engine::SpriteRenderer>();
  // The material is created and assigned once; later calls skip this block and change only the
  // sprite and the placement.
  if (!m_material) {
    detail::EnsureLayerShader();
    m_material = std::make_unique<Engine::Material>(Engine::Shader::Find(detail::kLayerShaderName));
    m_spriteRenderer->SetSharedMaterial(m_material.get());
  }
  m_spriteRenderer->SetSprite(config.outlineSprite());
  m_sortingGroup = go->GetComponent<Engine::SortingGroup>();
  if (!m_sortingGroup) m_sortingGroup = go->AddComponent<Engine::SortingGroup>();
  // One above the drawing layer's initial order of 1; SetSortingOrder can change it afterwards,
  // but another Init puts it back to 2.
  m_sortingGroup->SetSortingOrder(2);
  // With scaling off, outlineScale is ignored and x and y are both 1.
  const Engine::Vector2 s = config.scaleOutline() ? config.outlineScale() : Engine::Vector2{1, 1};
  GetTransform()->SetLocalScale({s.x, s.y, 0});
  GetTransform()->SetLocalPosition({0, 0, 0});
}

Engine::Sprite* PaintingLayerOutline::sprite() const {
  return m_spriteRenderer ? m_spriteRenderer->GetSprite() : nullptr;
}

Engine::Vector3 PaintingLayerOutline::scale() const { return GetTransform()->LocalScale(); }

void PaintingLayerOutline::SetSortingOrder(int order) {
  if (m_sortingGroup) m_sortingGroup->SetSortingOrder(order);
}

}  // namespace FernHall::Games::Painting
