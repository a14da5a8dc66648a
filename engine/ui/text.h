#pragma once
// Text: a UI label. Its string is laid out and rasterized with FreeType into
// its own texture, at the canvas's pixel density so it stays crisp, and drawn
// aligned inside its rectangle in its colour.
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace Engine {

class Text : public Graphic {
 public:
  enum class VerticalAlignment { Top, Middle, Bottom };

  Text();
  ~Text() override;

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text);
  float FontSize() const { return m_fontSize; }
  void SetFontSize(float size);
  // A font by name from the fonts folder (Fonts::Get); the default font when unset.
  void SetFont(const std::string& name);
  TextAlignment Alignment() const { return m_align; }
  void SetAlignment(TextAlignment a);
  VerticalAlignment GetVerticalAlignment() const { return m_vertical; }
  void SetVerticalAlignment(VerticalAlignment v) { m_vertical = v; }
  // Break lines between words to fit the rectangle's width (on by default).
  bool Wrap() const { return m_wrap; }
  void SetWrap(bool wrap);

  void PopulateMesh(UiMesh& mesh) const override;
  Texture2D* MainTexture() const override;

 private:
  // Re-rasterizes when the text, size, font, width or pixel density changed.
  void Rebuild() const;
  float PixelsPerUnit() const;

  std::string m_text;
  float m_fontSize = 24;
  std::string m_fontName = Fonts::kDefaultFont;
  TextAlignment m_align = TextAlignment::Left;
  VerticalAlignment m_vertical = VerticalAlignment::Middle;
  bool m_wrap = true;
  // Cache of the rasterized text.
  mutable std::unique_ptr<Texture2D> m_texture;
  mutable std::string m_builtKey;
  mutable float m_builtPixelsPerUnit = 0;
};

}  // namespace Engine
