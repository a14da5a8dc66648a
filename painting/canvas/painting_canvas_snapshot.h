#pragma once
// PaintingCanvasSnapshot: the undo memory of one canvas. It keeps one copy
// of the drawing as it was at the last history step and, when asked after a
// step (a finished line, a fill, a stamp, a clear), compares the drawing with
// that copy in 32 x 32 tiles. Each changed tile is kept as the XOR of its old
// and new pixels, with runs of unchanged pixels (zero) left out, so a step
// costs about four bytes per changed pixel. XOR-ing a change back into the
// drawing undoes it; XOR-ing it again redoes it, exactly, to the bit.
//
// Layout of CanvasChange::words, per changed tile:
//   [tile index] [run count N] then N runs, each
//   [skip << 16 | literals] followed by `literals` XOR words,
// pixels of a tile taken row by row from its bottom-left corner.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/color.h"

namespace Engine {
class Texture;
}

namespace FernHall::Games::Painting {

struct CanvasChange {
  int width = 0, height = 0;    // size of the drawing the change was taken from
  std::vector<uint32_t> words;  // see the layout above
  int tiles = 0;                // number of changed tiles

  bool Empty() const { return tiles == 0; }
  size_t Bytes() const { return words.capacity() * sizeof(uint32_t); }
};

class PaintingCanvasSnapshot {
 public:
  static constexpr int c_tileSize = 32;

  // Takes the drawing as the starting point of the history.
  void Reset(const Engine::Texture& drawing);
  bool HasCopy() const { return !m_copy.empty(); }
  // The difference between the drawing and the copy; the copy then matches
  // the drawing. Empty when nothing changed (or the sizes differ: logged by
  // the caller as it sees fit, the copy is retaken).
  CanvasChange Capture(const Engine::Texture& drawing);
  // XORs the change into the drawing and the copy: undoes a change taken by
  // Capture, or redoes one undone this way. False (nothing done) when the
  // change belongs to a drawing of another size.
  bool Apply(Engine::Texture& drawing, const CanvasChange& change);

  size_t Bytes() const { return m_copy.capacity() * sizeof(Engine::Color32); }

 private:
  size_t EncodeTile(const Engine::Texture& drawing, int tile, uint32_t* out);

  std::vector<Engine::Color32> m_copy;
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_dirtyColumns;  // scratch: tiles of the current band that differ
  std::vector<int> m_dirtyTiles;        // scratch: the tiles of the step, in order
};

}  // namespace FernHall::Games::Painting
