/*
 * Rasterizes a string into a texture and draws it as one quad. The setters only store values: the
 * work happens in Rebuild, reached through MainTexture, when the inputs differ from those of the
 * cached texture. PopulateMesh calls MainTexture before it sizes and aligns the quad, so both use
 * the same pixel density.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

Text::Text() = default;
// Defined here because destroying the unique_ptr member needs the complete Texture2D type.
Text::~Text() = default;

void Text::SetText(std::string text) { m_text = std::move(text); }
void Text::SetFontSize(float size) { m_fontSize = size > 0 ? size : 1; }
void Text::SetFont(const std::string& name) { m_fontName = name; }
void Text::SetAlignment(TextAlignment a) { m_align = a; }
void Text::SetWrap(bool wrap) { m_wrap = wrap; }

float Text::PixelsPerUnit() const {
  // Screen pixels per canvas unit: the scale factor, on overlays and camera canvases alike.
  Canvas* c = GetCanvas();
  // The clamp bounds the raster size: a scale factor of 10 still rasterizes at 8 pixels per unit.
  return std::clamp(c ? c->ScaleFactor() : 1.0f, 0.25f, 8.0f);
}

void Text::Rebuild() const {
  RectTransform* rt = GetRectTransform();
  float ppu = PixelsPerUnit();
  float width = rt ? rt->GetRect().width : 0;
  // The width counts only when wrapping, so resizing an unwrapped label does not rasterize it
  // again.
  std::string key = m_fontName + "|" + std::to_string(m_fontSize) + "|" + std::to_string(int(m_align)) + "|" +
                    std::to_string(m_wrap ? width : 0) + "|" + m_text;
  if (m_texture && key == m_builtKey && ppu == m_builtPixelsPerUnit) return;
  // Recorded before the early returns below, but the test above also wants a texture, so empty
  // text or a font that was not found comes through here again on the next call.
  m_builtKey = key;
  m_builtPixelsPerUnit = ppu;
  m_texture.reset();
  if (m_text.empty()) return;
  auto font = Fonts::Get(m_fontName);
  if (!font) return;
  // Size and wrap width are scaled together so that lines break to fit the rectangle: 24 units at
  // a ppu of 2 are rendered at 48 pixels.
  TextBitmap bm = font->Render(m_text, m_fontSize * ppu, m_wrap ? width * ppu : 0, m_align);
  if (bm.width <= 0 || bm.height <= 0) return;
  // White glyphs whose alpha is the coverage; the vertex colour tints them.
  m_texture = std::make_unique<Texture2D>(bm.width, bm.height);
  Color32* px = m_texture->PixelData();
  for (size_t i = 0; i < bm.coverage.size(); ++i) px[i] = Color32(255, 255, 255, bm.coverage[i]);
  m_texture->SetFilterMode(FilterMode::Bilinear);
  m_texture->SetWrapMode(TextureWrapMode::Clamp);
  m_texture->Apply();
}

Texture2D* Text::MainTexture() const {
  Rebuild();
  return m_texture.get();
}

void Text::PopulateMesh(UiMesh& mesh) const {
  mesh.Clear();
  RectTransform* rt = GetRectTransform();
  Texture2D* tex = MainTexture();
  if (!rt || !tex) return;
  float ppu = m_builtPixelsPerUnit > 0 ? m_builtPixelsPerUnit : 1;
  Rect r = rt->GetRect();
  // Back from texture pixels to canvas units: 300 pixels at a ppu of 2 cover 150 units.
  float w = tex->Width() / ppu, h = tex->Height() / ppu;
  float x = m_align == TextAlignment::Left ? r.xMin() : m_align == TextAlignment::Right ? r.xMax() - w
                                                                                       : r.center().x - w / 2;
  float y = m_vertical == VerticalAlignment::Top ? r.yMax() - h : m_vertical == VerticalAlignment::Bottom
                                                                      ? r.yMin()
                                                                      : r.center().y - h / 2;
  // Snap to whole screen pixels so glyphs are not resampled half a pixel off.
  x = std::round(x * ppu) / ppu;
  // With a ppu of 2 positions land on multiples of 0.5, so 10.3 becomes 21 / 2 = 10.5.
  y = std::round(y * ppu) / ppu;
  mesh.AddQuad(Rect(x, y, w, h), Rect(0, 0, 1, 1), Color32(DrawColor()));
}

}  // namespace Engine
