#pragma once
// Font: a TrueType face read with FreeType, laying out and rasterizing text
// into coverage images. Fonts are found by name through fontconfig
// ("Andika-Bold": family Andika, style Bold), or in a fonts folder when one is
// set. The default is Andika from Debian's fonts-sil-andika, a literacy font
// ("a" and "g" in the shapes children learn to write) whose letters cover the
// game's six languages; without it, the face fontconfig finds best for them.
// Loaded faces are shared and live until Fonts::Reset or the end of the process.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace Engine {

// A line-broken, rasterized text: coverage 0-255 per pixel, row 0 at the bottom.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
  std::vector<float> lineWidths;  // pixels, one per line (for alignment)
  float lineHeight = 0;           // pixels from one baseline to the next
};

enum class TextAlignment { Left, Center, Right };

class Font {
 public:
  ~Font();
  const std::string& Path() const { return m_path; }
  // Opens a font file; logs "[Font] ..." and returns none when it cannot be read.
  static std::shared_ptr<Font> Load(const std::string& path);

  // Lays out UTF-8 text at `pixelSize` (em height in pixels), breaking lines at
  // '\n' and, when `wrapWidth` > 0, between words that would pass that width.
  TextBitmap Render(const std::string& utf8, float pixelSize, float wrapWidth = 0,
                    TextAlignment align = TextAlignment::Left) const;
  // Width in pixels of one line of text at `pixelSize`.
  float MeasureWidth(const std::string& utf8, float pixelSize) const;

 private:
  Font() = default;
  struct Face;
  std::string m_path;
  std::unique_ptr<Face> m_face;
};

class Fonts {
 public:
  // Where the default font lives when fontconfig cannot say.
  static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/andika";
  static constexpr const char* kDefaultFont = "Andika-Regular";
  // The folder set with SetDirectory, else the folder of the default font.
  static std::string Directory();
  // Fonts only from `dir` (file names), not through fontconfig.
  static void SetDirectory(std::string dir);
  // A font by name (e.g. "Andika-Bold"), loaded once: the installed family
  // and style, else the file name without ".ttf" in Directory(); none (logged) when missing.
  static std::shared_ptr<Font> Get(const std::string& name = kDefaultFont);
  static void Reset();
};

}  // namespace Engine
