/*
 * Turns a texture rectangle into the numbers a renderer and a collider need. Create stores the
 * rect and a pivot in pixels; bounds, texture coordinates and outlines are then computed from
 * those on request. Outlines are cached, and the shape getters go through TraceShapes first, so
 * they share one up-to-date list.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/render/detail/outline_tracer.h"

namespace Engine {

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit) {
  std::unique_ptr<Sprite> s(new Sprite());
  s->m_texture = texture;
  s->m_rect = rect;
  // The normalised pivot becomes pixels: 0.5 on a 64-pixel-wide rect is stored as 32.
  s->m_pivot = {pivot.x * rect.width, pivot.y * rect.height};
  s->m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  if (texture) s->SetName(texture->Name());
  return s;
}

std::unique_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = Create(texture.get(), rect, pivot, pixelsPerUnit);
  // Moved only after Create has taken the raw pointer; m_texture alone would not keep the texture
  // alive.
  s->m_keepAlive = std::move(texture);
  return s;
}

Bounds Sprite::GetBounds() const {
  Vector2 mn = Vector2(-m_pivot.x, -m_pivot.y) / m_pixelsPerUnit;
  Vector2 mx = Vector2(m_rect.width - m_pivot.x, m_rect.height - m_pivot.y) / m_pixelsPerUnit;
  Bounds b;
  b.SetMinMax({mn.x, mn.y, 0}, {mx.x, mx.y, 0});
  return b;
}

Vector2 Sprite::UVMin() const {
  Texture2D* t = m_texture.Get();
  if (!t || t->Width() == 0 || t->Height() == 0) return {0, 0};
  return {m_rect.x / float(t->Width()), m_rect.y / float(t->Height())};
}

Vector2 Sprite::UVMax() const {
  Texture2D* t = m_texture.Get();
  if (!t || t->Width() == 0 || t->Height() == 0) return {1, 1};
  return {(m_rect.x + m_rect.width) / float(t->Width()), (m_rect.y + m_rect.height) / float(t->Height())};
}

void Sprite::TraceShapes() const {
  Texture2D* t = m_texture.Get();
  // A new content version or a new threshold forces a retrace, which replaces paths read earlier.
  if (m_shapesTraced && t && t->ContentVersion() == m_tracedVersion) return;
  m_shapes.clear();
  m_shapesTraced = true;
  if (!t || !t->HasPixels()) return;
  m_tracedVersion = t->ContentVersion();
  int x0 = std::clamp(int(m_rect.x), 0, t->Width()), y0 = std::clamp(int(m_rect.y), 0, t->Height());
  int x1 = std::clamp(int(m_rect.x + m_rect.width), 0, t->Width());
  int y1 = std::clamp(int(m_rect.y + m_rect.height), 0, t->Height());
  auto loops = detail::TraceOutlines(t->Row(y0) + x0, t->Width(), x1 - x0, y1 - y0, m_alphaThreshold);
  for (auto& loop : loops) {
    // Points arrive relative to the clamped window, so the shift restores what clamping and
    // truncation cut off: with rect.x = -3, x0 is 0 and points move by +3.
    for (Vector2& p : loop) p = (p + Vector2(float(x0) - m_rect.x, float(y0) - m_rect.y) - m_pivot) / m_pixelsPerUnit;
    m_shapes.push_back(std::move(loop));
  }
}

int Sprite::GetPhysicsShapeCount() const {
  TraceShapes();
  return int(m_shapes.size());
}

int Sprite::GetPhysicsShapePointCount(int shape) const {
  TraceShapes();
  return shape >= 0 && shape < int(m_shapes.size()) ? int(m_shapes[size_t(shape)].size()) : 0;
}

int Sprite::GetPhysicsShape(int shape, std::vector<Vector2>& out) const {
  TraceShapes();
  out.clear();
  if (shape < 0 || shape >= int(m_shapes.size())) return 0;
  out = m_shapes[size_t(shape)];
  return int(out.size());
}

}  // namespace Engine
