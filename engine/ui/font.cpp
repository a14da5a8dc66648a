/*
 * Loads font faces, rasterizes UTF-8 text through FreeType and keeps the loaded fonts in one
 * process-wide store. A lookup checks that store first, then asks fontconfig unless a folder was
 * set, then tries a .ttf file in the fonts folder, and remembers what loads. Drawing decodes the
 * text, breaks it into lines while summing glyph advances, sizes the image from those sums and
 * then draws each glyph into it. The store's mutex guards the lookups and the cache, while the
 * drawing code takes no lock.
 */
#include "engine/ui/font.h"

#ifdef MARROWFEN_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/log_tag.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogFont{"Font"};
static constexpr Engine::LogTag kLogFonts{"Fonts"};

namespace Engine {

// Owns both FreeType handles. The face goes first because it belongs to the library, and the null
// checks let a half-finished Load clean up after itself.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Defined here because the unique_ptr member needs the complete Face type to destroy it.
Font::~Font() = default;

// On either failure the local shared_ptr is the only owner, so returning null also releases
// whatever FreeType had opened.
std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto f = std::shared_ptr<Font>(new Font());
  f->m_path = path;
  f->m_face = std::make_unique<Face>();
  MFN_ERR_FAIL_COND_V(FT_Init_FreeType(&f->m_face->library) != 0, nullptr, kLogFont, "Cannot start FreeType");
  MFN_ERR_FAIL_COND_V(FT_New_Face(f->m_face->library, path.c_str(), 0, &f->m_face->face) != 0, nullptr, kLogFont,
                      "Cannot read font file " + path);
  return f;
}

namespace {
// Decodes UTF-8; malformed bytes become U+FFFD so bad text never stops drawing.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes, with -1 for a byte that
    // cannot start a character. For C3 A9, C3 >> 5 is 6, so one byte follows; the mask leaves 3,
    // and (3 << 6) | 0x29 gives U+00E9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t code = extra <= 0 ? c : c & (0x3F >> extra);
    bool ok = extra >= 0 && i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(s[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(ok ? code : 0xFFFD);
    // A malformed sequence skips just its first byte, so a valid character right after it is still
    // decoded.
    i += ok ? extra + 1 : 1;
  }
  return out;
}
}  // namespace

// Lays out and rasterizes the whole text without wrapping, then reports the first line's width;
// text after a '\n' does not count.
float Font::MeasureWidth(const std::string& utf8, float pixelSize) const {
  TextBitmap b = Render(utf8, pixelSize);
  return b.lineWidths.empty() ? 0 : b.lineWidths.front();
}

TextBitmap Font::Render(const std::string& utf8, float pixelSize, float wrapWidth, TextAlignment align) const {
  TextBitmap out;
  FT_Face face = m_face ? m_face->face : nullptr;
  if (!face || pixelSize < 1) return out;
  // The face is shared by all sizes of this font, so the size is set on every call, before any
  // advance or metric is read. Sizes above 1024 are capped, which bounds the image.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(std::min(pixelSize, 1024.0f))));
  auto advance = [&](char32_t c) -> float {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return 0;
    // FreeType advances are in 1/64 pixel: 640 means 10 pixels.
    return face->glyph->advance.x / 64.0f;
  };
  // Break into lines of code points.
  std::vector<std::vector<char32_t>> lines(1);
  // Lines and widths grow together, one entry each. Starting with one means empty text still has a
  // line, and the maximum below never runs on an empty list.
  std::vector<float> widths(1, 0);
  std::vector<char32_t> text = Decode(utf8);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == '\n') {
      lines.emplace_back();
      widths.push_back(0);
      continue;
    }
    float w = advance(c);
    // Spaces may hang past the limit, so they never start a line. With wrapWidth 50 and every
    // character 10 wide, "ab cdef" overflows at 'e': the first line becomes "ab" (20), "cd" moves
    // down (20), and 'e' makes it 30.
    if (wrapWidth > 0 && widths.back() + w > wrapWidth && c != ' ' && !lines.back().empty()) {
      // Move the current word to a new line when there is an earlier space to break at.
      auto& line = lines.back();
      auto space = std::find(line.rbegin(), line.rend(), U' ');
      std::vector<char32_t> word;
      // The reverse iterator's base is just past the space, so the word starts there and the erase
      // takes the space too. With no space the word stays empty and the long word is split at this
      // character.
      if (space != line.rend()) {
        word.assign(space.base(), line.end());
        line.erase(space.base() - 1, line.end());
      }
      // Measured before the push_back below, which may reallocate and leave `line` dangling.
      float lineW = 0;
      for (char32_t k : line) lineW += advance(k);
      widths.back() = lineW;
      lines.push_back(word);
      float wordW = 0;
      for (char32_t k : word) wordW += advance(k);
      widths.push_back(wordW);
    }
    lines.back().push_back(c);
    widths.back() += w;
  }
  float ascender = face->size->metrics.ascender / 64.0f;
  // FreeType gives the descender as negative below the baseline, so it is negated to add to the
  // height.
  float descender = -face->size->metrics.descender / 64.0f;
  out.lineHeight = face->size->metrics.height / 64.0f;
  out.lineWidths = widths;
  float maxW = *std::max_element(widths.begin(), widths.end());
  // The two extra pixels leave a one-pixel margin on each side, which is why the pen starts at 1:
  // a widest line of 40.3 gives 43.
  out.width = std::max(1, static_cast<int>(std::ceil(maxW)) + 2);
  out.height = std::max(1, static_cast<int>(std::ceil(ascender + descender + out.lineHeight * (lines.size() - 1))));
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (size_t li = 0; li < lines.size(); ++li) {
    // Lines align against the widest line, not wrapWidth. For widths 100 and 60, the shorter one
    // starts at 21 when centred and 41 when right-aligned.
    float pen = 1 + (align == TextAlignment::Center ? (maxW - widths[li]) / 2
                     : align == TextAlignment::Right ? maxW - widths[li] : 0);
    // Baseline measured from the top of the image.
    float baseline = ascender + out.lineHeight * li;
    for (char32_t c : lines[li]) {
      // A glyph that fails to load moves the pen by nothing, matching the zero it counted for in
      // the line width.
      if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
      FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      int x0 = static_cast<int>(std::lround(pen)) + g->bitmap_left;
      int top = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
      for (unsigned r = 0; r < bm.rows; ++r) {
        int yTop = top + static_cast<int>(r);
        if (yTop < 0 || yTop >= out.height) continue;
        int y = out.height - 1 - yTop;  // row 0 at the bottom
        for (unsigned col = 0; col < bm.width; ++col) {
          int x = x0 + static_cast<int>(col);
          if (x < 0 || x >= out.width) continue;
          uint8_t v = bm.buffer[r * bm.pitch + col];
          uint8_t& dst = out.coverage[static_cast<size_t>(y) * out.width + x];
          // Where neighbouring glyph boxes overlap, the stronger coverage wins, so one glyph's
          // empty pixels do not erase another's edge.
          dst = std::max(dst, v);
        }
      }
      pen += g->advance.x / 64.0f;
    }
  }
  return out;
}

namespace {
struct FontStore {
  std::mutex mutex;
  std::optional<std::string> directory;  // set by SetDirectory; else found through fontconfig
  std::map<std::string, std::shared_ptr<Font>> loaded;
};
FontStore& Store() {
  static FontStore s;
  return s;
}

struct Match {
  std::string file, family;
};

// The face fontconfig chooses for a family and style, asked to cover the
// letters of every language the game speaks (Welsh's ŵ and ŷ among them).
std::optional<Match> FontconfigMatch(const std::string& family, const std::string& style) {
#ifndef MARROWFEN_FONTCONFIG
  (void)family;
  (void)style;
  // Built without fontconfig, every name falls through to the fonts folder.
  return std::nullopt;
#else
  // Fontconfig keeps its configuration for the process; FcFini hands it back
  // at exit, after the last lookup (each is made under the font store's lock).
  static const bool started = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);
    return true;
  }();
  if (!started) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcLangSet* languages = FcLangSetCreate();
  for (const char* code : {"en", "cy", "es", "fr", "de", "ca"})
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(code));
  FcPatternAddLangSet(pattern, FC_LANG, languages);
  FcLangSetDestroy(languages);
  // Both substitutions must precede the match: they apply the configuration's rules and fill in
  // defaults the matcher relies on.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return std::nullopt;
  std::optional<Match> match;
  FcChar8 *file = nullptr, *name = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch)
    match = Match{reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(name)};
  // The file and family strings belong to this pattern, so they are copied into the Match before
  // it is destroyed.
  FcPatternDestroy(found);
  return match;
#endif
}

// "Andika-Bold" -> family "Andika", style "Bold"; "Andika" -> "Andika", "Regular".
std::pair<std::string, std::string> FamilyAndStyle(const std::string& name) {
  // Splits at the last dash, so a family name may itself contain dashes.
  const size_t dash = name.rfind('-');
  if (dash == std::string::npos) return {name, "Regular"};
  return {name.substr(0, dash), name.substr(dash + 1)};
}

// The file of `name` when fontconfig has that very family; for the default
// font, failing that, the best face it has for our languages (logged).
std::optional<std::string> InstalledFont(const std::string& name) {
  const auto [family, style] = FamilyAndStyle(name);
  std::optional<Match> match = FontconfigMatch(family, style);
  if (!match) return std::nullopt;
  // Fontconfig answers with its nearest face even when the family is absent, so the returned
  // family is compared, ignoring case, to tell a real match from a substitute.
  if (strcasecmp(match->family.c_str(), family.c_str()) == 0) return match->file;
  if (name != Fonts::kDefaultFont) return std::nullopt;
  kLogFonts.Warning("The font " + family + " is not installed (Debian: fonts-sil-andika); using " + match->family +
                    " from " + match->file);
  return match->file;
}

// The caller must already hold the store's mutex; it is not recursive, so code under the lock
// calls this rather than Fonts::Directory.
std::string DirectoryLocked(FontStore& s) {
  if (s.directory) return *s.directory;
  if (auto file = InstalledFont(Fonts::kDefaultFont)) return std::filesystem::path(*file).parent_path().string();
  return Fonts::kDefaultDirectory;
}
}  // namespace

std::string Fonts::Directory() {
  std::lock_guard lock(Store().mutex);
  return DirectoryLocked(Store());
}

void Fonts::SetDirectory(std::string dir) {
  std::lock_guard lock(Store().mutex);
  Store().directory = std::move(dir);
  // Cached faces may come from the previous source, so they are dropped; fonts still held
  // elsewhere stay alive through their shared_ptr.
  Store().loaded.clear();
}

std::shared_ptr<Font> Fonts::Get(const std::string& name) {
  std::lock_guard lock(Store().mutex);
  auto& s = Store();
  if (auto it = s.loaded.find(name); it != s.loaded.end()) return it->second;
  std::optional<std::string> path;
  if (!s.directory) path = InstalledFont(name);
  if (!path) {
    // Font names are file names inside the fonts folder, never paths out of it.
    const std::string directory = DirectoryLocked(s);
    path = Files::JoinInside(directory, name + ".ttf");
    MFN_ERR_FAIL_COND_V(!path, nullptr, kLogFonts, "Font name '" + name + "' is not a file name inside " + directory);
  }
  auto font = Font::Load(*path);
  // Failures are not cached, so a later request for the same name tries again.
  if (font) s.loaded[name] = font;
  return font;
}

// Empties the cache but keeps a folder set with SetDirectory.
void Fonts::Reset() {
  std::lock_guard lock(Store().mutex);
  Store().loaded.clear();
}

}  // namespace Engine
