#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/language.h"
#include "engine/core/log_tag.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Text"};

namespace Engine {

Text::Text() = default;
// Defined here because destroying the unique_ptr member needs the complete Texture2D type.
Text::~Text() = default;

void Text::SetText(std::string text) {
  m_words = nullptr;
  m_text = std::move(text);
}

void Text::SetWords(std::function<std::string()> words) {
  m_words = std::move(words);
  m_wordsRevision = Language::Revision();
  m_text = m_words ? m_words() : std::string();
}

void Text::RefreshWords() const {
  if (!m_words || m_wordsRevision == Language::Revision()) return;
  m_wordsRevision = Language::Revision();
  m_text = m_words();
}

const std::string& Text::GetText() const {
  RefreshWords();
  return m_text;
}

float Text::DrawnFontSize() const {
  Rebuild();
  return m_raster ? m_raster->fontSize : m_fontSize;
}

Vector2 Text::DrawnSize() const {
  Rebuild();
  return m_raster && m_raster->texture ? m_raster->size : Vector2(0, 0);
}

namespace {
// The room words take: their widest line or word (wrapping breaks a word
// that is wider than the box, which counts as not fitting), and from the top
// of the first line's em to the bottom of the last's (the font's extra
// leading above and below may spill, as it does in any text box).
Vector2 WordsSize(const Font& font, const std::string& text, const TextBitmap& bm, float pixelSize) {
  float widest = 0;
  for (float w : bm.lineWidths) widest = std::max(widest, w);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) widest = std::max(widest, font.MeasureWidth(text.substr(start, end - start), pixelSize));
    start = end + 1;
  }
  const float lines = float(std::max<size_t>(1, bm.lineWidths.size()));
  return {widest, pixelSize + (lines - 1) * bm.lineHeight};
}
}  // namespace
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

namespace {
// Labels that show the same words in the same font, size, box and pixel
// density (an outline made of offset copies of a label, a row of equal
// buttons) share one rasterization: the words are laid out and drawn once,
// and each label tints the same texture. An entry lives while a label holds it.
std::unordered_map<std::string, std::weak_ptr<const TextRaster>>& Rasters() {
  static auto* rasters = new std::unordered_map<std::string, std::weak_ptr<const TextRaster>>();  // process lifetime
  return *rasters;
}
}  // namespace

void Text::Rebuild() const {
  RefreshWords();
  RectTransform* rt = GetRectTransform();
  float ppu = PixelsPerUnit();
  Rect rect = rt ? rt->GetRect() : Rect();
  float width = rect.width;
  std::string key = m_fontName + "|" + std::to_string(m_fontSize) + "|" + std::to_string(int(m_align)) + "|" +
                    std::to_string(m_wrap ? width : 0) + "|" + std::to_string(m_fit ? rect.height : -1) + "|" + m_text;
  if (m_raster && key == m_builtKey && ppu == m_builtPixelsPerUnit) return;
  m_builtKey = key;
  m_builtPixelsPerUnit = ppu;
  m_raster.reset();
  if (m_text.empty()) return;
  auto font = Fonts::Get(m_fontName);
  if (!font) return;
  uint32_t ppuBits;
  std::memcpy(&ppuBits, &ppu, sizeof ppuBits);
  // The font itself is part of the key: a font loaded afresh (another
  // fonts folder) draws anew.
  const std::string shared =
      key + "|" + std::to_string(ppuBits) + "|" + std::to_string(reinterpret_cast<uintptr_t>(font.get()));
  auto& rasters = Rasters();
  if (auto it = rasters.find(shared); it != rasters.end()) {
    if (auto raster = it->second.lock(); raster && raster->font.lock() == font) {
      m_raster = std::move(raster);
      return;
    }
  }
  auto raster = std::make_shared<TextRaster>();
  raster->font = font;
  raster->fontSize = m_fontSize;
  TextBitmap bm = font->Render(m_text, m_fontSize * ppu, m_wrap ? width * ppu : 0, m_align);
  // Fitting: a tenth smaller at a time until the words (and their widest
  // word, which wrapping cannot break) are inside the rectangle.
  Vector2 size = WordsSize(*font, m_text, bm, m_fontSize * ppu);
  auto fits = [&] { return size.x <= rect.width * ppu + 0.5f && size.y <= rect.height * ppu + 0.5f; };
  for (float s = m_fontSize; m_fit && !fits();) {
    if (s * 0.9f < m_fontSize / 3) {
      kLog.Warning("'" + GetGameObject()->Name() + "' cannot fit \"" + m_text + "\" in its " +
                   std::to_string(int(rect.width)) + " x " + std::to_string(int(rect.height)) +
                   " box even at a third of its size");
      break;
    }
    s *= 0.9f;
    raster->fontSize = s;
    bm = font->Render(m_text, s * ppu, m_wrap ? width * ppu : 0, m_align);
    size = WordsSize(*font, m_text, bm, s * ppu);
  }
  raster->size = size / ppu;
  if (bm.width > 0 && bm.height > 0) {
    // White glyphs whose alpha is the coverage; the vertex colour tints them.
    raster->texture = std::make_unique<Texture2D>(bm.width, bm.height);
    Color32* px = raster->texture->PixelData();
    for (size_t i = 0; i < bm.coverage.size(); ++i) px[i] = Color32(255, 255, 255, bm.coverage[i]);
    raster->texture->SetFilterMode(FilterMode::Bilinear);
    raster->texture->SetWrapMode(TextureWrapMode::Clamp);
    raster->texture->Apply();
    raster->texture->KeepClearRows();  // the words' line box has empty rows above and below the glyphs
  }
  // Entries whose labels are all gone make room as new words come.
  std::erase_if(rasters, [](const auto& entry) { return entry.second.expired(); });
  rasters[shared] = raster;
  m_raster = std::move(raster);
}

Texture2D* Text::MainTexture() const {
  Rebuild();
  return m_raster ? m_raster->texture.get() : nullptr;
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
