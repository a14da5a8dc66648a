/*
 * Turns the difference between a drawing and a private copy of its pixels into a compact list of
 * words, and plays such a list back. Reset fills the copy, Capture finds the tiles that differ and
 * has EncodeTile write them out, and Apply XORs a list into drawing and copy alike. Capture and
 * Apply both leave the copy equal to the pixels they handled, so the next Capture reports only
 * what was painted since. Reset must have taken a drawing with pixels first, because an empty copy
 * makes Capture start over and Apply refuse.
 */
#include "painting/canvas/painting_canvas_snapshot.h"

#include <algorithm>
#include <cstring>

#include "engine/render/texture.h"

namespace FernHall::Games::Painting {

namespace {

// Copies the bytes instead of casting the pointer, which keeps within the aliasing rules; Pixel
// reverses it in the same byte order, so the round trip is exact.
inline uint32_t Word(Engine::Color32 c) {
  uint32_t v;
  std::memcpy(&v, &c, 4);
  return v;
}

inline Engine::Color32 Pixel(uint32_t v) {
  Engine::Color32 c;
  std::memcpy(static_cast<void*>(&c), &v, 4);
  return c;
}

}  // namespace

// A drawing without pixels leaves the copy empty while the size is still recorded.
void PaintingCanvasSnapshot::Reset(const Engine::Texture& drawing) {
  m_width = drawing.Width();
  m_height = drawing.Height();
  const size_t n = size_t(m_width) * size_t(m_height);
  m_copy.assign(drawing.PixelData(), drawing.PixelData() + (drawing.HasPixels() ? n : 0));
}

CanvasChange PaintingCanvasSnapshot::Capture(const Engine::Texture& drawing) {
  CanvasChange change;
  change.width = m_width;
  change.height = m_height;
  // With nothing comparable to diff against, the copy is retaken and the change returned has no
  // tiles, so this step cannot be undone.
  if (drawing.Width() != m_width || drawing.Height() != m_height || !drawing.HasPixels() || m_copy.empty()) {
    Reset(drawing);
    return change;
  }
  // Rounds up so a partial tile at the right edge counts: a width of 100 gives (100 + 31) / 32 = 4
  // columns, the last 4 pixels wide.
  const int columns = (m_width + c_tileSize - 1) / c_tileSize;
  m_dirtyColumns.resize(size_t(columns));
  const size_t rowBytes = size_t(m_width) * sizeof(Engine::Color32);
  for (int band = 0; band * c_tileSize < m_height; ++band) {
    std::fill(m_dirtyColumns.begin(), m_dirtyColumns.end(), uint8_t(0));
    bool any = false;
    const int y1 = std::min(m_height, (band + 1) * c_tileSize);
    for (int y = band * c_tileSize; y < y1; ++y) {
      const Engine::Color32* now = drawing.Row(y);
      const Engine::Color32* before = m_copy.data() + size_t(y) * size_t(m_width);
      // Whole rows first: most rows of a canvas are untouched by one step.
      if (std::memcmp(now, before, rowBytes) == 0) continue;
      for (int tx = 0; tx < columns; ++tx) {
        if (m_dirtyColumns[size_t(tx)]) continue;
        const int x0 = tx * c_tileSize, w = std::min(c_tileSize, m_width - x0);
        if (std::memcmp(now + x0, before + x0, size_t(w) * sizeof(Engine::Color32)) != 0) {
          m_dirtyColumns[size_t(tx)] = 1;
          any = true;
        }
      }
    }
    if (!any) continue;
    for (int tx = 0; tx < columns; ++tx)
      if (m_dirtyColumns[size_t(tx)]) EncodeTile(drawing, tx, band, change);
  }
  // The change may be kept for long, and its Bytes() counts capacity, so the slack from growing is
  // dropped.
  change.words.shrink_to_fit();
  return change;
}

void PaintingCanvasSnapshot::EncodeTile(const Engine::Texture& drawing, int tx, int ty, CanvasChange& out) {
  const int columns = (m_width + c_tileSize - 1) / c_tileSize;
  const int x0 = tx * c_tileSize, y0 = ty * c_tileSize;
  const int w = std::min(c_tileSize, m_width - x0), h = std::min(c_tileSize, m_height - y0);
  out.words.push_back(uint32_t(ty * columns + tx));
  // The run count is known only after the scan, so a zero holds its place until then.
  const size_t countAt = out.words.size();
  out.words.push_back(0);
  uint32_t runs = 0, skip = 0;
  // Zero can mean none because the tile's two header words always come first.
  size_t runAt = 0;  // index of the open run's word; 0: none open
  for (int y = y0; y < y0 + h; ++y) {
    const Engine::Color32* now = drawing.Row(y) + x0;
    Engine::Color32* before = m_copy.data() + size_t(y) * size_t(m_width) + x0;
    for (int x = 0; x < w; ++x) {
      const uint32_t delta = Word(now[x]) ^ Word(before[x]);
      if (delta == 0) {
        // Skips carry on across row ends within the tile; those after the last run are never
        // written.
        ++skip;
        runAt = 0;
        continue;
      }
      before[x] = now[x];
      if (runAt == 0) {
        runAt = out.words.size();
        // A tile has at most 1024 pixels, so skip and literal count each fit in 16 bits. A skip of
        // 5 with 3 literals starts as 327680 and ends as 327683.
        out.words.push_back(skip << 16);
        skip = 0;
        ++runs;
      }
      ++out.words[runAt];
      out.words.push_back(delta);
    }
  }
  out.words[countAt] = runs;
  ++out.tiles;
}

bool PaintingCanvasSnapshot::Apply(Engine::Texture& drawing, const CanvasChange& change) {
  if (change.width != m_width || change.height != m_height || drawing.Width() != m_width ||
      drawing.Height() != m_height || !drawing.HasPixels() || m_copy.empty())
    return false;
  const int columns = (m_width + c_tileSize - 1) / c_tileSize;
  const size_t end = change.words.size();
  size_t i = 0;
  while (i + 1 < end) {
    const int tile = int(change.words[i++]);
    const uint32_t runs = change.words[i++];
    // With 4 columns, tile 5 is column 1, row 1, so it starts at pixel (32, 32).
    const int x0 = (tile % columns) * c_tileSize, y0 = (tile / columns) * c_tileSize;
    const int w = std::min(c_tileSize, m_width - x0);
    const int pixels = w * std::min(c_tileSize, m_height - y0);
    int at = 0;  // pixel within the tile, row by row
    for (uint32_t r = 0; r < runs && i < end; ++r) {
      const uint32_t word = change.words[i++];
      at += int(word >> 16);
      for (uint32_t k = 0, n = word & 0xFFFF; k < n && i < end && at < pixels; ++k, ++at) {
        const uint32_t delta = change.words[i++];
        const int y = y0 + at / w, x = x0 + at % w;
        Engine::Color32& d = drawing.Row(y)[x];
        Engine::Color32& c = m_copy[size_t(y) * size_t(m_width) + size_t(x)];
        d = Pixel(Word(d) ^ delta);
        c = Pixel(Word(c) ^ delta);
      }
    }
  }
  drawing.MarkChanged();
  return true;
}

}  // namespace FernHall::Games::Painting
