#pragma once
// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
// Its physics shape (outline paths around the opaque pixels, traced from the
// alpha channel) feeds polygon colliders.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "engine/render/texture2d.h"

namespace Engine {

class Sprite : public Object {
 public:
  // `rect` in texture pixels; `pivot` normalised within the rect (0.5, 0.5 = centre).
  // The texture is held weakly; pass it as shared_ptr to keep it alive with the sprite.
  static std::unique_ptr<Sprite> Create(Texture2D* texture, const Rect& rect, Vector2 pivot,
                                        float pixelsPerUnit = 100);
  static std::unique_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                        float pixelsPerUnit = 100);

  Texture2D* GetTexture() const { return m_texture.Get(); }
  const Rect& GetRect() const { return m_rect; }
  Vector2 Pivot() const { return m_pivot; }  // in pixels from the rect's bottom-left
  float PixelsPerUnit() const { return m_pixelsPerUnit; }
  // Local bounds in world units, relative to the pivot.
  Bounds GetBounds() const;
  // Texture coordinates of the rect's corners: min (bottom-left) and max.
  Vector2 UVMin() const;
  Vector2 UVMax() const;

  // Outline paths in local units (relative to the pivot), counter-clockwise,
  // around pixels whose alpha is above `alphaThreshold`; traced on first use.
  int GetPhysicsShapeCount() const;
  int GetPhysicsShapePointCount(int shape) const;
  int GetPhysicsShape(int shape, std::vector<Vector2>& out) const;  // returns the point count
  void SetAlphaThreshold(uint8_t threshold) { m_alphaThreshold = threshold; m_shapesTraced = false; }

 private:
  Sprite() = default;
  void TraceShapes() const;

  Ref<Texture2D> m_texture;
  std::shared_ptr<Texture2D> m_keepAlive;
  Rect m_rect;
  Vector2 m_pivot;
  float m_pixelsPerUnit = 100;
  uint8_t m_alphaThreshold = 0;
  mutable bool m_shapesTraced = false;
  mutable uint64_t m_tracedVersion = 0;
  mutable std::vector<std::vector<Vector2>> m_shapes;
};

}  // namespace Engine
