/*
 * Records each history step of a canvas as the XOR between the drawing and a private copy of it,
 * and plays such a record back. Capture narrows the work in stages: differing rows mark tile
 * columns, marked columns become tile indices, and each of those tiles is encoded twice, once to
 * count and once to write. Writing also moves the copy forward, so the next step is measured from
 * this one. Apply walks the same words and changes drawing and copy together. Both need a copy
 * with pixels, taken by Reset, before they can do their work.
 */
#include "painting/canvas/painting_canvas_snapshot.h"

#include <algorithm>
#include <cstring>

#include "engine/render/texture.h"

namespace FernHall::Games::Painting {

namespace {

// Goes through memcpy so the channels can be XOR-ed as one integer without breaking the aliasing
// rules; relies on a Color32 being four bytes.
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

// A drawing without pixels sets the size but leaves the copy empty, which Capture and Apply treat
// as having no starting point.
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
  // With nothing comparable, the current drawing becomes the new starting point and the caller
  // gets an empty change, which carries the size held before the retake.
  if (drawing.Width() != m_width || drawing.Height() != m_height || !drawing.HasPixels() || m_copy.empty()) {
    Reset(drawing);
    return change;
  }
  // Rounds up so a narrow last tile counts: a width of 100 gives (100 + 31) / 32 = 4 columns, the
  // last one 4 pixels wide.
  const int columns = (m_width + c_tileSize - 1) / c_tileSize;
  m_dirtyColumns.resize(size_t(columns));
  m_dirtyTiles.clear();
  const size_t rowBytes = size_t(m_width) * sizeof(Engine::Color32);
  for (int band = 0; band * c_tileSize < m_height; ++band) {
    std::fill(m_dirtyColumns.begin(), m_dirtyColumns.end(), uint8_t(0));
    const int y1 = std::min(m_height, (band + 1) * c_tileSize);
    for (int y = band * c_tileSize; y < y1; ++y) {
      const Engine::Color32* now = drawing.Row(y);
      const Engine::Color32* before = m_copy.data() + size_t(y) * size_t(m_width);
      // Whole rows first: most rows of a canvas are untouched by one step.
      if (std::memcmp(now, before, rowBytes) == 0) continue;
      for (int tx = 0; tx < columns; ++tx) {
        // One differing row is enough to mark a tile, so its later rows in this band need no
        // compare.
        if (m_dirtyColumns[size_t(tx)]) continue;
        const int x0 = tx * c_tileSize, w = std::min(c_tileSize, m_width - x0);
        if (std::memcmp(now + x0, before + x0, size_t(w) * sizeof(Engine::Color32)) != 0)
          m_dirtyColumns[size_t(tx)] = 1;
      }
    }
    for (int tx = 0; tx < columns; ++tx)
      if (m_dirtyColumns[size_t(tx)]) m_dirtyTiles.push_back(band * columns + tx);
  }
  if (m_dirtyTiles.empty()) return change;
  // The words are counted first and written into storage of exactly that
  // size: a large step (a fill of the sky) grows no vector in the frame
  // that takes it, and keeps no slack afterwards.
  size_t total = 0;
  for (int tile : m_dirtyTiles) total += EncodeTile(drawing, tile, nullptr);
  change.words.resize(total);
  uint32_t* out = change.words.data();
  for (int tile : m_dirtyTiles) out += EncodeTile(drawing, tile, out);
  change.tiles = int(m_dirtyTiles.size());
  return change;
}

// Encodes one tile's XOR runs at `out` and brings the copy up to date; with
// no `out` only counts the words the tile takes. Returns that count.
size_t PaintingCanvasSnapshot::EncodeTile(const Engine::Texture& drawing, int tile, uint32_t* out) {
  const int columns = (m_width + c_tileSize - 1) / c_tileSize;
  const int x0 = (tile % columns) * c_tileSize, y0 = (tile / columns) * c_tileSize;
  const int w = std::min(c_tileSize, m_width - x0), h = std::min(c_tileSize, m_height - y0);
  size_t at = 0;
  if (out) out[at] = uint32_t(tile);
  ++at;
  // The number of runs is known only at the end, so its word is reserved here and filled in last.
  const size_t countAt = at++;
  uint32_t runs = 0, skip = 0;
  size_t runAt = 0;  // index of the open run's word; 0: none open
  for (int y = y0; y < y0 + h; ++y) {
    const Engine::Color32* now = drawing.Row(y) + x0;
    Engine::Color32* before = m_copy.data() + size_t(y) * size_t(m_width) + x0;
    // An equal row adds its whole width to the skip and closes the run. The end of a row alone
    // does not close one: a run may go on into the tile's next row, since Apply counts pixels
    // across rows.
    if (std::memcmp(now, before, size_t(w) * sizeof(Engine::Color32)) == 0) {
      skip += uint32_t(w);
      runAt = 0;
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const uint32_t delta = Word(now[x]) ^ Word(before[x]);
      if (delta == 0) {
        ++skip;
        runAt = 0;
        continue;
      }
      // Index 0 can stand for no open run because the tile's two header words come first. If the
      // first changed pixels are x = 3 and 4 of the first row, the run's word ends as 3 << 16 | 2
      // = 0x00030002. A tile has at most 1024 pixels, so both halves fit in 16 bits.
      if (runAt == 0) {
        runAt = at++;
        if (out) out[runAt] = skip << 16;
        skip = 0;
        ++runs;
      }
      // The copy moves only in the writing pass; if counting moved it too, the second pass would
      // find no differences left to write.
      if (out) {
        before[x] = now[x];
        ++out[runAt];
        out[at] = delta;
      }
      ++at;
    }
  }
  if (out) out[countAt] = runs;
  return at;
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
        // An old pixel 0x0F and a new one 0x3C give the delta 0x33: 0x3C ^ 0x33 is 0x0F again, and
        // a second XOR returns 0x3C. The copy takes the same delta, so the next Capture does not
        // record the undo itself as a step.
        d = Pixel(Word(d) ^ delta);
        c = Pixel(Word(c) ^ delta);
      }
    }
  }
  drawing.MarkChanged();
  return true;
}

}  // namespace FernHall::Games::Painting
