#pragma once
// The recorded draws of one retained frame and how two frames compare: which
// 64x64 tiles differ, either in place or after the whole picture moved by
// whole pixels (a scrolled view: the last frame's pixels are moved and only
// what that cannot give is redrawn). Used by the retained recorder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/detail/rasterizer.h"

namespace Engine {
class Shader;
class Texture;
}  // namespace Engine

namespace Engine::detail {

constexpr int kRetainedTile = kSpanAlign;

struct Item {
  enum class Kind : uint8_t { Polygons, Fill, Copy };
  Kind kind = Kind::Polygons;
  uint32_t firstVertex = 0, firstPolygon = 0, polygonCount = 0, vertexCount = 0;
  const Shader* shader = nullptr;
  bool mapsMainTexture = false;  // its shader samples only the first texture, through UV set 0
  bool movable = false;          // moved by whole pixels, it gives the same pixels moved
  ShaderBindings bindings;
  Color32 fill;
  Ref<const Texture> sources[ShaderBindings::kMax];  // Copy: sources[0]
  uint64_t versions[ShaderBindings::kMax] = {};
  RectInt bounds;
  bool clipped = false;  // Polygons drawn only inside `clip` (then never moved)
  RectInt clip;
  uint64_t shapeHash = 0;  // everything that decides its pixels except positions and the sources' versions
  uint64_t hash = 0;       // the shape and the positions
};

struct Frame {
  std::vector<Item> items;
  RasterPrimitives polygons;
  int width = 0, height = 0;
  size_t overlayStart = SIZE_MAX;  // items from here on were drawn over the cameras (screen overlays)
  void Clear() {
    items.clear();
    polygons.Clear();
    overlayStart = SIZE_MAX;
  }
  RasterVertex* Vertices(const Item& item) { return polygons.vertices.data() + item.firstVertex; }
  const RasterVertex* Vertices(const Item& item) const { return polygons.vertices.data() + item.firstVertex; }
};

// A range of a frame's items.
struct Items {
  const Frame* frame;
  size_t from, to;
};

// A whole-pixel move of the picture: the pixel at p shows what was at p - d.
struct Shift {
  int dx = 0, dy = 0;
  bool operator==(const Shift&) const = default;
};

RectInt Intersect(const RectInt& a, const RectInt& b);
inline bool Empty(const RectInt& r) { return r.width <= 0 || r.height <= 0; }

// A 64-bit hash fed word by word.
struct Hasher {
  uint64_t h = 0x243F6A8885A308D3ull;
  void Word(uint64_t w) {
    h ^= w * 0x9E3779B97F4A7C15ull;
    h = (h << 27 | h >> 37) * 0xBF58476D1CE4E5B9ull;
  }
  void Float(float f);
  void Colour(const Color& c) { Float(c.r), Float(c.g), Float(c.b), Float(c.a); }
  void Texture(const BoundTexture& t);
};

// The item's bounds and hash from its (final) vertex positions.
void FinishItem(Frame& f, Item& item);

// A set of tiles of a w x h target: the tiles a frame must redraw, or where
// an image is kept; and the rectangles they make.
class DirtyTiles {
 public:
  DirtyTiles(int w, int h);
  // Marks the tiles r touches.
  void Add(const RectInt& r);
  void Add(const DirtyTiles& other);  // of the same size
  void All();
  // Unmarks the tiles wholly inside r, or marked in `other` (of the same size).
  void Remove(const RectInt& r);
  void Remove(const DirtyTiles& other);
  // Keeps only the tiles also marked in `other`.
  void KeepOnly(const DirtyTiles& other);
  // Whether the tile of pixel (x, y) is marked.
  bool Has(int x, int y) const {
    return m_tiles[size_t(y / kRetainedTile) * size_t(m_cols) + size_t(x / kRetainedTile)];
  }
  int64_t Count() const;
  // Runs of dirty tiles in a row, joined with the same run in the rows above.
  std::vector<RectInt> Rects() const;
  // Cuts r (inside the target) at tile edges into the parts on marked
  // tiles and the parts elsewhere, appended to `marked` and `unmarked`.
  void Split(const RectInt& r, std::vector<RectInt>& marked, std::vector<RectInt>& unmarked) const;

 private:
  int m_w, m_h, m_cols, m_rows;
  std::vector<uint8_t> m_tiles;
};

// What the pixels of a w x h picture moved by `d` cannot bring: the strips
// they leave, exactly (a pixel's colour does not depend on the region drawn).
std::vector<RectInt> ExposedStrips(int w, int h, Shift d);

// Puts every draw of `now` that is a draw of `before` moved by (nearly) whole
// pixels exactly onto its old vertices moved, so both shade the same pixels
// moved; returns the move shared by most of the moved area (none: {0, 0}).
Shift SnapMoves(Items before, Frame& now, size_t from, size_t to);
// Marks the tiles of `now` whose pixels are not those of `before` moved by
// `d`: draws that came, went or are not the same draw moved, and changed
// texels of the sources of the draws that are. Items are compared in order.
void MarkDifferences(Items before, Items now, Shift d, DirtyTiles& dirty);
// Moves a picture by `d` where it is kept: in `layer` on the tiles of
// `intoLayer`, on the screen elsewhere. Its pixels were in the layer on the
// tiles of `inLayer` and on the screen elsewhere (no layer: both empty).
// The layer off `intoLayer` and the screen on it are left as they were, and
// so are pixels moved in from outside.
void MovePicture(Texture& screen, Texture* layer, const DirtyTiles& inLayer, const DirtyTiles& intoLayer, Shift d);

}  // namespace Engine::detail
