#pragma once
// Text: a UI label. Its string is laid out and rasterized with FreeType into
// its own texture, at the canvas's pixel density so it stays crisp, and drawn
// aligned inside its rectangle in its colour.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture2d.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace Engine {

// Words laid out and rasterized once: the texture (none when nothing shows),
// the font size they were drawn at (less than asked when fitted) and their
// size in canvas units.
struct TextRaster {
  std::unique_ptr<Texture2D> texture;
  float fontSize = 0;
  Vector2 size{};
  std::weak_ptr<const Font> font;
};

class Text : public Graphic {
 public:
  enum class VerticalAlignment { Top, Middle, Bottom };

  Text();
  ~Text() override;

  // The words shown (after a change of language, the new ones).
  const std::string& GetText() const;
  // Fixed words: shown as they are, whatever the language.
  void SetText(std::string text);
  // Words that follow the language: `words` is asked again whenever the
  // language changes (Language::Revision), so a label on screen changes at once.
  void SetWords(std::function<std::string()> words);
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
  // Shrink the font, down to a third of its size, until the words fit the
  // rectangle (wrapped, when wrapping is on); off by default.
  bool Fit() const { return m_fit; }
  void SetFit(bool fit) { m_fit = fit; }
  // The font size the words are drawn at: FontSize(), or less when fitted.
  float DrawnFontSize() const;
  // Width and height of the drawn words, canvas units (zero without words):
  // the widest line, and the lines' em height (leading excluded).
  Vector2 DrawnSize() const;

  void PopulateMesh(UiMesh& mesh) const override;
  Texture2D* MainTexture() const override;

 private:
  // Re-rasterizes when the text, size, font, width or pixel density changed.
  void Rebuild() const;
  float PixelsPerUnit() const;
  void RefreshWords() const;

  mutable std::string m_text;
  std::function<std::string()> m_words;
  mutable uint32_t m_wordsRevision = 0;
  bool m_fit = false;
  float m_fontSize = 24;
  std::string m_fontName = Fonts::kDefaultFont;
  TextAlignment m_align = TextAlignment::Left;
  VerticalAlignment m_vertical = VerticalAlignment::Middle;
  bool m_wrap = true;
  // The rasterized words (shared with labels that show the same).
  mutable std::shared_ptr<const TextRaster> m_raster;
  mutable std::string m_builtKey;
  mutable float m_builtPixelsPerUnit = 0;
};

}  // namespace Engine
