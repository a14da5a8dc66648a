/*
 * Compares the draws recorded for two frames and works out which tiles of the screen must be drawn
 * again and how far the kept picture can be moved. FinishItem gives a polygon item its
 * position-dependent hash and its bounds, and the later steps rely on both. SnapMoves pairs draws
 * across the frames, puts near-whole-pixel moves exactly on whole pixels and returns the shift
 * that covers the most area. MarkDifferences compares vertices exactly under that shift, so it has
 * to run after the snapping; it collects its result in a DirtyTiles set. MovePicture then shifts
 * the pixels themselves, and ExposedStrips names the parts for which no old pixels exist.
 */
#include "engine/render/detail/retained_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace Engine::detail {

namespace {

constexpr int kTile = kRetainedTile;
// How far apart the same draws may be found in two frames' lists.
constexpr size_t kLookAhead = 64;
// A draw within this much of its old place moved by whole pixels is taken as
// exactly there: far below what anyone sees, well above float noise.
constexpr float kSnapTolerance = 1.0f / 64;
// Vertices beyond this stay off the exact grid (see SnapToGrid in the recorder).
constexpr float kExactLimit = 30000.0f;

RectInt Moved(const RectInt& r, Shift d) { return RectInt(r.x + d.dx, r.y + d.dy, r.width, r.height); }

// Whether `now` draws exactly what `before` drew, moved by `d`.
bool SameDrawMoved(const Frame& bf, const Item& b, const Frame& nf, const Item& n, Shift d) {
  // Without a move the full hash decides, since it covers the vertex positions as well as the
  // shape.
  if (d == Shift{}) return b.hash == n.hash;
  if (b.shapeHash != n.shapeHash) return false;
  if (n.kind == Item::Kind::Fill) return true;  // a fill of the whole target is the same anywhere
  // A copy does not match under a non-zero shift, so its area is drawn again.
  if (n.kind != Item::Kind::Polygons || !n.movable || n.vertexCount != b.vertexCount) return false;
  const RasterVertex *p = bf.Vertices(b), *q = nf.Vertices(n);
  // Exact float comparison works here because SnapMoves stored the vertices as this same sum, old
  // position plus whole shift.
  for (uint32_t i = 0; i < n.vertexCount; ++i)
    if (q[i].x != p[i].x + float(d.dx) || q[i].y != p[i].y + float(d.dy)) return false;
  return true;
}

// Where the changed texels `changed` of the item's main texture show on the
// target; the item's bounds when the mapping is not a plain affine one.
RectInt WhereTexelsShow(const Frame& f, const Item& item, const RectInt& changed) {
  const BoundTexture& t = item.bindings.textures[0];
  const RasterVertex* v = f.Vertices(item);
  const size_t count = item.vertexCount;
  // Three vertices are needed to solve the mapping, and a zero scale would make it impossible to
  // invert.
  if (!item.mapsMainTexture || count < 3 || t.scale.x == 0 || t.scale.y == 0) return item.bounds;
  // Texture space uv -> pixels, from the first three vertices.
  auto tex = [&](const RasterVertex& r) {
    return Vector2(r.uv[0].x * t.scale.x + t.offset.x, r.uv[0].y * t.scale.y + t.offset.y);
  };
  Vector2 t0 = tex(v[0]), t1 = tex(v[1]), t2 = tex(v[2]);
  float a = t1.x - t0.x, b = t2.x - t0.x, c = t1.y - t0.y, d = t2.y - t0.y;
  float det = a * d - b * c;
  // The first three vertices lie on one line in texture space, so no inverse exists and the whole
  // bounds are used.
  if (std::fabs(det) < 1e-12f) return item.bounds;
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;  // inverse of [a b; c d]
  float ex1 = v[1].x - v[0].x, ex2 = v[2].x - v[0].x, ey1 = v[1].y - v[0].y, ey2 = v[2].y - v[0].y;
  auto toPixel = [&](Vector2 q) {
    float du = q.x - t0.x, dv = q.y - t0.y;
    float s = ia * du + ib * dv, r = ic * du + id * dv;  // barycentric weights of v1 and v2
    return Vector2(v[0].x + ex1 * s + ex2 * r, v[0].y + ey1 * s + ey2 * r);
  };
  // Every vertex must fit the mapping and stay inside one copy of the texture.
  for (size_t i = 0; i < count; ++i) {
    // The mapping comes from three vertices, but the item may hold many polygons. One vertex that
    // disagrees by more than 0.05 pixel means the texels may show elsewhere too. Coordinates
    // outside 0 to 1 could show the same texel in several places, which a single rectangle would
    // miss.
    Vector2 q = tex(v[i]), p = toPixel(q);
    if (std::fabs(p.x - v[i].x) > 0.05f || std::fabs(p.y - v[i].y) > 0.05f) return item.bounds;
    if (q.x < -1e-3f || q.x > 1.001f || q.y < -1e-3f || q.y > 1.001f) return item.bounds;
  }
  // A texel reaches pixels up to one texel away (bilinear taps).
  float x0 = float(changed.x - 1) / float(t.width), x1 = float(changed.xMax() + 1) / float(t.width);
  float y0 = float(changed.y - 1) / float(t.height), y1 = float(changed.yMax() + 1) / float(t.height);
  float px0 = 1e30f, py0 = 1e30f, px1 = -1e30f, py1 = -1e30f;
  // All four corners are mapped because the quad may be rotated or mirrored, so no single corner
  // is sure to be the smallest or largest.
  for (Vector2 q : {Vector2(x0, y0), Vector2(x1, y0), Vector2(x0, y1), Vector2(x1, y1)}) {
    Vector2 p = toPixel(q);
    px0 = std::min(px0, p.x), py0 = std::min(py0, p.y), px1 = std::max(px1, p.x), py1 = std::max(py1, p.y);
  }
  // One more pixel per side absorbs rounding. With a 64-texel texture across 128 pixels from x =
  // 0, changed texels 10 to 14 widen to the span 9 to 16, which maps to pixels 18 to 32 and ends
  // as 17 to 33.
  int ix0 = int(std::floor(px0)) - 1, iy0 = int(std::floor(py0)) - 1;
  int ix1 = int(std::ceil(px1)) + 1, iy1 = int(std::ceil(py1)) + 1;
  return Intersect(item.bounds, RectInt(ix0, iy0, ix1 - ix0, iy1 - iy0));
}

}  // namespace

// The far edges are exclusive, so rectangles that merely touch give the default RectInt, as
// disjoint ones do.
RectInt Intersect(const RectInt& a, const RectInt& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y), x1 = std::min(a.xMax(), b.xMax()),
      y1 = std::min(a.yMax(), b.yMax());
  return x0 < x1 && y0 < y1 ? RectInt(x0, y0, x1 - x0, y1 - y0) : RectInt();
}

// Hashes the bit pattern, so the smallest change of a coordinate counts as a change; 0 and -0 also
// feed different words.
void Hasher::Float(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Word(u);
}

// Leaves the texture's version out on purpose of matching: a draw whose texels changed still pairs
// with its old self, and MarkDifferences then compares the versions and dirties just the changed
// part. The instance id tells apart textures that come to use the same pixel address.
void Hasher::Texture(const BoundTexture& t) {
  Word(reinterpret_cast<uintptr_t>(t.pixels));
  Word(uint64_t(uint32_t(t.width)) << 32 | uint32_t(t.height));
  Word(uint64_t(t.filter) << 8 | uint64_t(t.wrap) << 16 | uint64_t(t.assigned) << 24 | uint64_t(t.uniform) << 32);
  Float(t.scale.x), Float(t.scale.y), Float(t.offset.x), Float(t.offset.y);
  Word(uint64_t(t.uniformColor.r) | uint64_t(t.uniformColor.g) << 8 | uint64_t(t.uniformColor.b) << 16 |
       uint64_t(t.uniformColor.a) << 24);
  Word(t.source ? uint64_t(t.source->InstanceId()) : 0);
}

// Must be called again whenever an item's vertices change, as SnapMoves does, or its hash and
// bounds describe the old place. For fills and copies the shape hash is the whole hash, and their
// bounds are left as they were set.
void FinishItem(Frame& f, Item& item) {
  if (item.kind != Item::Kind::Polygons) {
    item.hash = item.shapeHash;
    return;
  }
  Hasher h;
  h.Word(item.shapeHash);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  const RasterVertex* v = f.Vertices(item);
  for (uint32_t i = 0; i < item.vertexCount; ++i) {
    h.Float(v[i].x), h.Float(v[i].y);
    x0 = std::min(x0, v[i].x), y0 = std::min(y0, v[i].y), x1 = std::max(x1, v[i].x), y1 = std::max(y1, v[i].y);
  }
  item.hash = h.h;
  // The box grows by a pixel on each side before it is cut to the target, so pixels at the edges
  // of the polygons are not missed.
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(f.width, int(std::ceil(x1)) + 1), iy1 = std::min(f.height, int(std::ceil(y1)) + 1);
  item.bounds = ix0 < ix1 && iy0 < iy1 ? RectInt(ix0, iy0, ix1 - ix0, iy1 - iy0) : RectInt();
  if (item.clipped) item.bounds = Intersect(item.bounds, item.clip);
}

// Sizes round up so that a partial tile at the right or bottom edge gets a flag: a width of 100
// needs (100 + 63) / 64 = 2 columns.
DirtyTiles::DirtyTiles(int w, int h)
    : m_w(w),
      m_h(h),
      m_cols((w + kTile - 1) / kTile),
      m_rows((h + kTile - 1) / kTile),
      m_tiles(size_t(m_cols) * size_t(m_rows), 0) {}

// Marks a tile as soon as the rectangle touches it. The far edge is exclusive, hence the -1: x
// from 60 to 70 marks columns 0 and 1, while x from 0 to 64 marks column 0 alone.
void DirtyTiles::Add(const RectInt& r0) {
  RectInt r = Intersect(r0, RectInt(0, 0, m_w, m_h));
  if (Empty(r)) return;
  for (int ty = r.y / kTile; ty <= (r.yMax() - 1) / kTile; ++ty)
    for (int tx = r.x / kTile; tx <= (r.xMax() - 1) / kTile; ++tx)
      m_tiles[size_t(ty) * size_t(m_cols) + size_t(tx)] = 1;
}

void DirtyTiles::All() { std::fill(m_tiles.begin(), m_tiles.end(), 1); }

// Rounds the opposite way to Add: a tile is cleared only if the rectangle covers all of it, since
// otherwise its uncovered pixels would stay stale. A partial tile at the target's edge counts as
// covered when the rectangle reaches that edge. On a width of 200, x from 10 to 200 clears columns
// 1 to 3 and keeps column 0.
void DirtyTiles::Remove(const RectInt& r0) {
  RectInt r = Intersect(r0, RectInt(0, 0, m_w, m_h));
  if (Empty(r)) return;
  const int tx0 = (r.x + kTile - 1) / kTile, ty0 = (r.y + kTile - 1) / kTile;
  const int tx1 = r.xMax() == m_w ? m_cols : r.xMax() / kTile, ty1 = r.yMax() == m_h ? m_rows : r.yMax() / kTile;
  for (int ty = ty0; ty < ty1; ++ty)
    for (int tx = tx0; tx < tx1; ++tx) m_tiles[size_t(ty) * size_t(m_cols) + size_t(tx)] = 0;
}

// Sets are combined flag by flag, so both must have been made for the same target size; the same
// holds for the Remove and KeepOnly overloads below.
void DirtyTiles::Add(const DirtyTiles& other) {
  for (size_t i = 0; i < m_tiles.size(); ++i) m_tiles[i] |= other.m_tiles[i];
}

void DirtyTiles::Remove(const DirtyTiles& other) {
  // Flags are 0 or 1, so the logical not gives a usable mask; Count relies on the same rule.
  for (size_t i = 0; i < m_tiles.size(); ++i) m_tiles[i] &= uint8_t(!other.m_tiles[i]);
}

void DirtyTiles::KeepOnly(const DirtyTiles& other) {
  for (size_t i = 0; i < m_tiles.size(); ++i) m_tiles[i] &= other.m_tiles[i];
}

// Lists what a picture moved by `d` leaves without old pixels. A 200x100 target moved by (5, -3)
// gives columns 0 to 4 at full height and rows 97 to 99 at full width; the two overlap in the
// corner. A shift beyond the target's size is cut to the whole target.
std::vector<RectInt> ExposedStrips(int w, int h, Shift d) {
  std::vector<RectInt> strips;
  auto add = [&](const RectInt& r) {
    if (RectInt c = Intersect(r, RectInt(0, 0, w, h)); !Empty(c)) strips.push_back(c);
  };
  if (d.dx > 0) add(RectInt(0, 0, d.dx, h));
  if (d.dx < 0) add(RectInt(w + d.dx, 0, -d.dx, h));
  if (d.dy > 0) add(RectInt(0, 0, w, d.dy));
  if (d.dy < 0) add(RectInt(0, h + d.dy, w, -d.dy));
  return strips;
}

int64_t DirtyTiles::Count() const { return std::count(m_tiles.begin(), m_tiles.end(), uint8_t(1)); }

// Turns the marked tiles into rectangles that do not overlap. Each row is cut into runs of marked
// tiles, and a run with the same x and width as one in the row above extends it downwards.
std::vector<RectInt> DirtyTiles::Rects() const {
  std::vector<RectInt> out;
  std::vector<RectInt> open;  // runs of the previous tile row, still growing
  for (int ty = 0; ty < m_rows; ++ty) {
    std::vector<RectInt> next;
    for (int tx = 0; tx < m_cols;) {
      if (!m_tiles[size_t(ty) * size_t(m_cols) + size_t(tx)]) {
        ++tx;
        continue;
      }
      int start = tx;
      while (tx < m_cols && m_tiles[size_t(ty) * size_t(m_cols) + size_t(tx)]) ++tx;
      // Runs are cut at the target's edge. On a 200x100 target with columns 0 and 1 marked in both
      // rows, the runs of 128x64 and 128x36 join into one of 128x100.
      RectInt run(start * kTile, ty * kTile, std::min(tx * kTile, m_w) - start * kTile,
                  std::min(kTile, m_h - ty * kTile));
      auto same = std::find_if(open.begin(), open.end(),
                               [&](const RectInt& o) { return o.x == run.x && o.width == run.width; });
      if (same != open.end()) {
        run = RectInt(run.x, same->y, run.width, same->height + run.height);
        // Taken out of `open` because its grown form carries on in `next`; what remains in `open`
        // after the row has ended and is output.
        open.erase(same);
      }
      next.push_back(run);
    }
    out.insert(out.end(), open.begin(), open.end());
    open = std::move(next);
  }
  out.insert(out.end(), open.begin(), open.end());
  return out;
}

// Rewrites vertices in `now` as well as choosing the shift. Each draw may snap by its own
// whole-pixel move, and the moves of movable draws are weighed by the area of their bounds. A zero
// shift comes back when nothing movable has moved.
Shift SnapMoves(Items before, Frame& now, size_t from, size_t to) {
  const Frame& bf = *before.frame;
  std::map<std::pair<int, int>, int64_t> movedArea;
  size_t j = before.from;
  for (size_t i = from; i < to; ++i) {
    Item& item = now.items[i];
    if (item.kind != Item::Kind::Polygons) continue;
    size_t found = before.to;
    for (size_t k = j; k < before.to && k < j + kLookAhead; ++k)
      if (bf.items[k].shapeHash == item.shapeHash && bf.items[k].vertexCount == item.vertexCount) {
        found = k;
        break;
      }
    if (found == before.to) continue;
    // Pairing runs forward only. A draw without a partner leaves `j` alone, so one new draw does
    // not lose the place for those after it.
    j = found + 1;
    const Item& old = bf.items[found];
    if (old.hash == item.hash) continue;  // in place
    RasterVertex* q = now.Vertices(item);
    const RasterVertex* p = bf.Vertices(old);
    // The first vertex proposes the move and every vertex must then agree. From x = 10 to 15.01
    // the move is 5, the rest of 0.01 is below 1/64, and the vertex becomes exactly 15.
    const float dx = std::nearbyint(q[0].x - p[0].x), dy = std::nearbyint(q[0].y - p[0].y);
    bool close = std::fabs(dx) < float(now.width) && std::fabs(dy) < float(now.height);
    for (uint32_t v = 0; close && v < item.vertexCount; ++v)
      close = std::fabs(q[v].x - (p[v].x + dx)) <= kSnapTolerance &&
              std::fabs(q[v].y - (p[v].y + dy)) <= kSnapTolerance && std::fabs(p[v].x) < kExactLimit &&
              std::fabs(p[v].y) < kExactLimit;
    if (!close) continue;
    for (uint32_t v = 0; v < item.vertexCount; ++v) q[v].x = p[v].x + dx, q[v].y = p[v].y + dy;
    // The moved vertices need a new hash and bounds. For a draw that had merely jittered in place,
    // the hash now equals the old one, so it no longer counts as changed.
    FinishItem(now, item);
    if (item.movable && (dx != 0 || dy != 0))
      movedArea[{int(dx), int(dy)}] += int64_t(item.bounds.width) * item.bounds.height;
  }
  Shift best;
  int64_t bestArea = 0;
  for (const auto& [d, area] : movedArea)
    if (area > bestArea) best = {d.first, d.second}, bestArea = area;
  return best;
}

// Walks both lists in order, because a changed order can change blended pixels. With A, B before
// and B, A now, B finds its partner, the skipped A dirties its old place, and the later A has no
// partner left and dirties its new one. Old bounds are shifted by `d` since the picture under them
// has moved too.
void MarkDifferences(Items before, Items now, Shift d, DirtyTiles& dirty) {
  const Frame &bf = *before.frame, &nf = *now.frame;
  size_t j = before.from;
  for (size_t i = now.from; i < now.to; ++i) {
    const Item& item = nf.items[i];
    size_t found = before.to;
    for (size_t k = j; k < before.to && k < j + kLookAhead; ++k)
      if (SameDrawMoved(bf, bf.items[k], nf, item, d)) {
        found = k;
        break;
      }
    if (found == before.to) {
      dirty.Add(item.bounds);
      continue;
    }
    for (; j < found; ++j) dirty.Add(Moved(bf.items[j].bounds, d));
    const Item& old = bf.items[j++];
    for (int k = 0; k < ShaderBindings::kMax; ++k) {
      // The draw itself is the same, so only textures whose version differs can alter its pixels.
      if (old.versions[k] == item.versions[k]) continue;
      const Texture* source = item.sources[k].Get();
      if (!source) {
        dirty.Add(item.bounds);
        continue;
      }
      RectInt changed = source->ChangedSince(old.versions[k]);
      if (Empty(changed)) continue;
      if (item.kind == Item::Kind::Copy)
        dirty.Add(changed);  // same size: texels are pixels
      else
        dirty.Add(k == 0 ? WhereTexelsShow(nf, item, changed) : item.bounds);
    }
  }
  // Old draws left after the last match are gone from the new frame, and what they covered has to
  // be drawn again.
  for (; j < before.to; ++j) dirty.Add(Moved(bf.items[j].bounds, d));
}

// Cuts `r` into pieces that cover it exactly, one tile row at a time, joining neighbouring tiles
// with the same flag. If columns 1 and 2 are marked, x from 50 to 200 splits into 50 to 64, 64 to
// 192 and 192 to 200.
void DirtyTiles::Split(const RectInt& r, std::vector<RectInt>& marked, std::vector<RectInt>& unmarked) const {
  for (int y = r.y; y < r.yMax();) {
    const int y1 = std::min(r.yMax(), (y / kTile + 1) * kTile);
    for (int x = r.x; x < r.xMax();) {
      const bool on = Has(x, y);
      int x1 = std::min(r.xMax(), (x / kTile + 1) * kTile);
      while (x1 < r.xMax() && Has(x1, y) == on) x1 = std::min(r.xMax(), x1 + kTile);
      (on ? marked : unmarked).emplace_back(x, y, x1 - x, y1 - y);
      x = x1;
    }
    y = y1;
  }
}

// `inLayer` tells in which tiles the old picture lies in the layer, `intoLayer` where the moved
// picture should go, so pixels may change image on the way. Without a layer everything stays in
// the screen. Uncovered strips are not written, and a shift of the full size or more leaves
// nothing to copy.
void MovePicture(Texture& screen, Texture* layer, const DirtyTiles& inLayer, const DirtyTiles& intoLayer, Shift d) {
  const int w = screen.Width(), h = screen.Height();
  if (std::abs(d.dx) >= w || std::abs(d.dy) >= h) return;
  const int x0 = std::max(d.dx, 0), x1 = std::min(w, w + d.dx);  // where moved pixels land
  // Per tile row, the runs of columns kept in the same image.
  struct Run {
    int a, b;
    bool toLayer;
  };
  const int tileRows = (h + kTile - 1) / kTile;
  std::vector<std::vector<Run>> runs{size_t(tileRows)};
  for (int ty = 0; ty < tileRows; ++ty)
    for (int a = x0; a < x1;) {
      const bool toLayer = layer && intoLayer.Has(a, ty * kTile);
      int b = std::min(x1, (a / kTile + 1) * kTile);
      while (b < x1 && (layer && intoLayer.Has(b, ty * kTile)) == toLayer) b = std::min(x1, b + kTile);
      runs[size_t(ty)].push_back({a, b, toLayer});
      a = b;
    }
  // Rows go against the move, so a row's source row is read before it is
  // written over. A move along the rows reads the row it writes: its source
  // is taken aside first.
  std::vector<Color32> asideScreen, asideLayer;
  if (d.dy == 0) asideScreen.resize(size_t(w)), asideLayer.resize(layer ? size_t(w) : 0);
  auto move = [&](int y) {
    const int sy = y - d.dy;
    const Color32* fromScreen = screen.Row(sy);
    const Color32* fromLayer = layer ? layer->Row(sy) : nullptr;
    if (d.dy == 0) {
      // Both rows are saved before any run is written, because a run may write to either image and
      // a later one may still read from it.
      std::memcpy(asideScreen.data(), fromScreen, size_t(w) * sizeof(Color32));
      fromScreen = asideScreen.data();
      if (layer) {
        std::memcpy(asideLayer.data(), fromLayer, size_t(w) * sizeof(Color32));
        fromLayer = asideLayer.data();
      }
    }
    for (const Run& run : runs[size_t(y / kTile)]) {
      Color32* to = (run.toLayer ? *layer : screen).Row(y);
      // Source pieces end where the image that held the picture changes.
      for (int a = run.a; a < run.b;) {
        const bool onLayer = layer && inLayer.Has(a - d.dx, sy);
        // Source tiles are shifted by `d.dx` against the destination's: with a shift of 5,
        // destination column 5 reads source column 0, whose tile ends at 64, so the piece ends at
        // 69.
        int b = std::min(run.b, ((a - d.dx) / kTile + 1) * kTile + d.dx);
        while (b < run.b && (layer && inLayer.Has(b - d.dx, sy)) == onLayer) b = std::min(run.b, b + kTile);
        const Color32* from = (onLayer ? fromLayer : fromScreen) + (a - d.dx);
        std::memcpy(to + a, from, size_t(b - a) * sizeof(Color32));
        a = b;
      }
    }
  };
  // Moving down, row y reads the smaller row y - dy, so going from the last row upwards reads it
  // before it is overwritten; moving up needs the reverse.
  if (d.dy > 0)
    for (int y = h - 1; y >= d.dy; --y) move(y);
  else
    for (int y = 0; y < h + d.dy; ++y) move(y);
}

}  // namespace Engine::detail
