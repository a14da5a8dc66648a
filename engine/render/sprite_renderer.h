#pragma once
// SpriteRenderer: draws its sprite as a quad at the object's transform,
// tinted by its colour, with "Sprites/Default" unless given a material.
// With DrawMode Sliced or Tiled the quad takes Size() instead of the
// sprite's own size (stretched; no nine-slicing).
#include "engine/math/color.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace Engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  Sprite* GetSprite() const { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite) { m_sprite = sprite; }
  Color GetColor() const { return m_color; }
  void SetColor(const Color& c) { m_color = c; }
  SpriteDrawMode DrawMode() const { return m_drawMode; }
  void SetDrawMode(SpriteDrawMode mode) { m_drawMode = mode; }
  Vector2 Size() const;  // world units; the sprite's size in Simple mode
  void SetSize(Vector2 size) { m_size = size; }
  bool FlipX() const { return m_flipX; }
  void SetFlipX(bool f) { m_flipX = f; }
  bool FlipY() const { return m_flipY; }
  void SetFlipY(bool f) { m_flipY = f; }

  void Draw(const RenderView& view) override;
  Bounds GetBounds() const override;

 private:
  Ref<Sprite> m_sprite;
  Color m_color = Color::white();
  SpriteDrawMode m_drawMode = SpriteDrawMode::Simple;
  Vector2 m_size{1, 1};
  bool m_flipX = false, m_flipY = false;
  Mesh m_quad;  // rewritten per draw, allocation-free after the first
};

}  // namespace Engine
