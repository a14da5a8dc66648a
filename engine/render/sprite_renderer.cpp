/*
 * Builds a textured quad from the sprite's bounds and texture coordinates and hands it to the mesh
 * drawing code with the object's matrix. The sprite is looked up again on every call, so a missing
 * one gives no drawing and a point-sized bounds. Draw rewrites the shared m_quad each time.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/builtin_resources.h"
#include "engine/render/material.h"
#include "engine/render/detail/draw.h"

namespace Engine {

Vector2 SpriteRenderer::Size() const {
  if (m_drawMode != SpriteDrawMode::Simple) return m_size;
  Sprite* s = m_sprite.Get();
  if (!s) return {0, 0};
  Vector3 size = s->GetBounds().size();
  return {size.x, size.y};
}

void SpriteRenderer::Draw(const RenderView& view) {
  Sprite* sprite = m_sprite.Get();
  Texture2D* texture = sprite ? sprite->GetTexture() : nullptr;
  if (!texture) return;
  Material* material = SharedMaterial();
  if (!material) material = BuiltinResources::GetMaterial("Sprites-Default");
  if (!material) return;

  // The sprite's bounds, stretched to Size() in Sliced and Tiled modes.
  Bounds b = sprite->GetBounds();
  Vector3 mn = b.min(), mx = b.max();
  if (m_drawMode != SpriteDrawMode::Simple) {
    Vector3 size = b.size();
    // Scaling works about the pivot, which stays at the local origin: a 0.64-wide sprite with
    // m_size.x 1.28 gets sx = 2. A side of zero length gives 0 instead of a division by zero.
    float sx = size.x > 0 ? m_size.x / size.x : 0, sy = size.y > 0 ? m_size.y / size.y : 0;
    mn = {mn.x * sx, mn.y * sy, 0};
    mx = {mx.x * sx, mx.y * sy, 0};
  }
  Vector2 uv0 = sprite->UVMin(), uv1 = sprite->UVMax();
  // Flipping swaps texture coordinates, not vertices, so the quad keeps its place and winding.
  if (m_flipX) std::swap(uv0.x, uv1.x);
  if (m_flipY) std::swap(uv0.y, uv1.y);
  const Vector3 v[4] = {{mn.x, mn.y, 0}, {mn.x, mx.y, 0}, {mx.x, mx.y, 0}, {mx.x, mn.y, 0}};
  const Vector2 uv[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
  const Color c[4] = {m_color, m_color, m_color, m_color};
  const int tris[6] = {0, 1, 2, 0, 2, 3};
  m_quad.SetVertices(v);
  m_quad.SetUVs(0, uv);
  m_quad.SetColors(c);
  m_quad.SetTriangles(tris);
  detail::DrawMeshWithMainTexture(m_quad, GetTransform()->LocalToWorldMatrix(), *material, view, 0, texture);
}

Bounds SpriteRenderer::GetBounds() const {
  Sprite* sprite = m_sprite.Get();
  Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
  if (!sprite) return Bounds(m.GetPosition(), {});
  Bounds local = sprite->GetBounds();
  Bounds world(m.MultiplyPoint3x4(local.min()), {});
  world.Encapsulate(m.MultiplyPoint3x4(local.max()));
  // Rotation can make any corner the outermost. At 45 degrees a square's min and max corners share
  // one x, so the other two supply the width.
  world.Encapsulate(m.MultiplyPoint3x4({local.min().x, local.max().y, 0}));
  world.Encapsulate(m.MultiplyPoint3x4({local.max().x, local.min().y, 0}));
  return world;
}

}  // namespace Engine
