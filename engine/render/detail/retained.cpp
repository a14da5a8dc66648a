#include "engine/render/detail/retained.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log_tag.h"
#include "engine/render/detail/fill.h"
#include "engine/render/detail/tile_workers.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"RenderSystem"};

namespace Engine::detail {

namespace {

constexpr int kTile = kSpanAlign;

struct Item {
  enum class Kind : uint8_t { Polygons, Fill, Copy };
  Kind kind = Kind::Polygons;
  uint32_t firstVertex = 0, firstPolygon = 0, polygonCount = 0;
  const Shader* shader = nullptr;
  bool mapsMainTexture = false;  // its shader samples only the first texture, through UV set 0
  ShaderBindings bindings;
  Color32 fill;
  Ref<const Texture> sources[ShaderBindings::kMax];  // Copy: sources[0]
  uint64_t versions[ShaderBindings::kMax] = {};
  RectInt bounds;
  uint64_t hash = 0;  // everything that decides its pixels except the sources' versions
};

struct Frame {
  std::vector<Item> items;
  RasterPrimitives polygons;
  int width = 0, height = 0;
  void Clear() {
    items.clear();
    polygons.Clear();
  }
};

// A 64-bit hash fed word by word.
struct Hasher {
  uint64_t h = 0x243F6A8885A308D3ull;
  void Word(uint64_t w) {
    h ^= w * 0x9E3779B97F4A7C15ull;
    h = (h << 27 | h >> 37) * 0xBF58476D1CE4E5B9ull;
  }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (; n >= 8; n -= 8, b += 8) {
      uint64_t w;
      std::memcpy(&w, b, 8);
      Word(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, b, n);
    Word(tail ^ n);
  }
  void Float(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Word(u);
  }
  void Colour(const Color& c) { Float(c.r), Float(c.g), Float(c.b), Float(c.a); }
  void Texture(const BoundTexture& t) {
    Word(reinterpret_cast<uintptr_t>(t.pixels));
    Word(uint64_t(uint32_t(t.width)) << 32 | uint32_t(t.height));
    Word(uint64_t(t.filter) << 8 | uint64_t(t.wrap) << 16 | uint64_t(t.assigned) << 24 | uint64_t(t.uniform) << 32);
    Float(t.scale.x), Float(t.scale.y), Float(t.offset.x), Float(t.offset.y);
    Word(uint64_t(t.uniformColor.r) | uint64_t(t.uniformColor.g) << 8 | uint64_t(t.uniformColor.b) << 16 |
         uint64_t(t.uniformColor.a) << 24);
    Word(t.source ? uint64_t(t.source->InstanceId()) : 0);
  }
};

struct State {
  bool enabled = true, check = false;
  bool recording = false;
  bool valid = false;  // the screen holds the last frame's list, drawn
  RenderTexture* target = nullptr;
  uint64_t versionAfterLastFrame = 0;
  Frame frames[2];
  int current = 0;
  RetainedRecorder recorder;
  RetainedRecorder::Stats stats;
  std::unique_ptr<RenderTexture> checkImage;
};

State& S() {
  static State* s = [] {
    auto* state = new State();  // process lifetime: drawn into until exit
    const char* retained = std::getenv("MARROWFEN_RENDER_RETAINED");
    state->enabled = !(retained && std::string(retained) == "0");
    const char* check = std::getenv("MARROWFEN_RENDER_CHECK");
    state->check = check && *check && std::string(check) != "0";
    if (state->check) kLog.Info("Checking every retained frame against a full redraw");
    return state;
  }();
  return *s;
}

RectInt Intersect(const RectInt& a, const RectInt& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y), x1 = std::min(a.xMax(), b.xMax()),
      y1 = std::min(a.yMax(), b.yMax());
  return x0 < x1 && y0 < y1 ? RectInt(x0, y0, x1 - x0, y1 - y0) : RectInt();
}

bool Empty(const RectInt& r) { return r.width <= 0 || r.height <= 0; }

// Draws one item clipped to `clip` into `target`.
void DrawItem(const Frame& f, const Item& item, Texture& target, const RectInt& clip) {
  RectInt r = Intersect(item.bounds, clip);
  if (Empty(r)) return;
  switch (item.kind) {
    case Item::Kind::Fill:
      for (int y = r.y; y < r.yMax(); ++y) FillPixels(target.Row(y) + r.x, size_t(r.width), item.fill);
      return;
    case Item::Kind::Copy:
      if (const Texture* src = item.sources[0].Get(); src && src->Width() == target.Width() && src->Height() == target.Height())
        for (int y = r.y; y < r.yMax(); ++y)
          std::memcpy(target.Row(y) + r.x, src->Row(y) + r.x, size_t(r.width) * sizeof(Color32));
      return;
    case Item::Kind::Polygons:
      for (int k = 0; k < ShaderBindings::kMax; ++k)
        if (item.bindings.textures[k].source && !item.sources[k].Get()) return;  // its texture is gone
      DrawPolygons(f.polygons.vertices.data() + item.firstVertex, f.polygons.counts.data() + item.firstPolygon,
                   item.polygonCount, target, {clip.x, clip.y, clip.xMax(), clip.yMax()}, *item.shader, item.bindings,
                   true);
      return;
  }
}

void DrawRegion(const Frame& f, Texture& target, const RectInt& clip) {
  for (const Item& item : f.items) DrawItem(f, item, target, clip);
}

// Draws the regions, a band of tile rows at a time, on the render workers
// when every shader of the frame may run concurrently.
void DrawRegions(const Frame& f, Texture& target, const std::vector<RectInt>& regions) {
  bool concurrent = RenderThreadCount() > 1;
  for (const Item& item : f.items)
    if (item.kind == Item::Kind::Polygons && !item.shader->ShadesConcurrently()) concurrent = false;
  if (!concurrent) {
    for (const RectInt& r : regions) DrawRegion(f, target, r);
    return;
  }
  std::vector<RectInt> bands;
  for (const RectInt& r : regions)
    for (int y = r.y; y < r.yMax(); y += kTile) bands.emplace_back(r.x, y, r.width, std::min(kTile, r.yMax() - y));
  ParallelFor(int(bands.size()), [&](int i) { DrawRegion(f, target, bands[size_t(i)]); });
}

// The tiles a frame must redraw, and the rectangles they make.
class DirtyTiles {
 public:
  DirtyTiles(int w, int h) : m_w(w), m_h(h), m_cols((w + kTile - 1) / kTile), m_rows((h + kTile - 1) / kTile),
                             m_tiles(size_t(m_cols) * size_t(m_rows), 0) {}
  void Add(const RectInt& r0) {
    RectInt r = Intersect(r0, RectInt(0, 0, m_w, m_h));
    if (Empty(r)) return;
    for (int ty = r.y / kTile; ty <= (r.yMax() - 1) / kTile; ++ty)
      for (int tx = r.x / kTile; tx <= (r.xMax() - 1) / kTile; ++tx) m_tiles[size_t(ty) * size_t(m_cols) + size_t(tx)] = 1;
  }
  void All() { std::fill(m_tiles.begin(), m_tiles.end(), 1); }
  // Runs of dirty tiles in a row, joined with the same run in the rows above.
  std::vector<RectInt> Rects() const {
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
        RectInt run(start * kTile, ty * kTile, std::min(tx * kTile, m_w) - start * kTile, std::min(kTile, m_h - ty * kTile));
        auto same = std::find_if(open.begin(), open.end(), [&](const RectInt& o) { return o.x == run.x && o.width == run.width; });
        if (same != open.end()) {
          run = RectInt(run.x, same->y, run.width, same->height + run.height);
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

 private:
  int m_w, m_h, m_cols, m_rows;
  std::vector<uint8_t> m_tiles;
};

// Where the changed texels `changed` of the item's main texture show on the
// target; the item's bounds when the mapping is not a plain affine one.
RectInt WhereTexelsShow(const Frame& f, const Item& item, const RectInt& changed) {
  const BoundTexture& t = item.bindings.textures[0];
  const RasterVertex* v = f.polygons.vertices.data() + item.firstVertex;
  size_t count = 0;
  for (uint32_t p = 0; p < item.polygonCount; ++p) count += f.polygons.counts[item.firstPolygon + p];
  if (!item.mapsMainTexture || count < 3 || t.scale.x == 0 || t.scale.y == 0) return item.bounds;
  // Texture space uv -> pixels, from the first three vertices.
  auto tex = [&](const RasterVertex& r) {
    return Vector2(r.uv[0].x * t.scale.x + t.offset.x, r.uv[0].y * t.scale.y + t.offset.y);
  };
  Vector2 t0 = tex(v[0]), t1 = tex(v[1]), t2 = tex(v[2]);
  float a = t1.x - t0.x, b = t2.x - t0.x, c = t1.y - t0.y, d = t2.y - t0.y;
  float det = a * d - b * c;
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
    Vector2 q = tex(v[i]), p = toPixel(q);
    if (std::fabs(p.x - v[i].x) > 0.05f || std::fabs(p.y - v[i].y) > 0.05f) return item.bounds;
    if (q.x < -1e-3f || q.x > 1.001f || q.y < -1e-3f || q.y > 1.001f) return item.bounds;
  }
  // A texel reaches pixels up to one texel away (bilinear taps).
  float x0 = float(changed.x - 1) / float(t.width), x1 = float(changed.xMax() + 1) / float(t.width);
  float y0 = float(changed.y - 1) / float(t.height), y1 = float(changed.yMax() + 1) / float(t.height);
  float px0 = 1e30f, py0 = 1e30f, px1 = -1e30f, py1 = -1e30f;
  for (Vector2 q : {Vector2(x0, y0), Vector2(x1, y0), Vector2(x0, y1), Vector2(x1, y1)}) {
    Vector2 p = toPixel(q);
    px0 = std::min(px0, p.x), py0 = std::min(py0, p.y), px1 = std::max(px1, p.x), py1 = std::max(py1, p.y);
  }
  int ix0 = int(std::floor(px0)) - 1, iy0 = int(std::floor(py0)) - 1;
  int ix1 = int(std::ceil(px1)) + 1, iy1 = int(std::ceil(py1)) + 1;
  return Intersect(item.bounds, RectInt(ix0, iy0, ix1 - ix0, iy1 - iy0));
}

// Compares this frame's items with the last frame's, in order, and marks
// what differs. An item matched to the same draw (same hash) is clean unless
// a source's texels changed; unmatched items of either frame are dirty.
void MarkDifferences(const Frame& before, const Frame& now, DirtyTiles& dirty) {
  constexpr size_t kLookAhead = 64;
  size_t j = 0;
  for (const Item& item : now.items) {
    size_t found = before.items.size();
    for (size_t k = j; k < before.items.size() && k < j + kLookAhead; ++k)
      if (before.items[k].hash == item.hash) {
        found = k;
        break;
      }
    if (found == before.items.size()) {
      dirty.Add(item.bounds);
      continue;
    }
    for (; j < found; ++j) dirty.Add(before.items[j].bounds);
    const Item& old = before.items[j++];
    for (int k = 0; k < ShaderBindings::kMax; ++k) {
      if (old.versions[k] == item.versions[k]) continue;
      const Texture* source = item.sources[k].Get();
      if (!source) {
        dirty.Add(item.bounds);
        continue;
      }
      RectInt changed = source->ChangedSince(old.versions[k]);
      if (Empty(changed)) continue;
      if (item.kind == Item::Kind::Copy) dirty.Add(changed);  // same size: texels are pixels
      else dirty.Add(k == 0 ? WhereTexelsShow(now, item, changed) : item.bounds);
    }
  }
  for (; j < before.items.size(); ++j) dirty.Add(before.items[j].bounds);
}

// Draws the whole frame into a second image and reports the first pixel
// where it differs from the retained result.
void CheckAgainstFullRedraw(State& s, const Frame& f) {
  if (!s.checkImage || s.checkImage->Width() != f.width || s.checkImage->Height() != f.height) {
    s.checkImage = std::make_unique<RenderTexture>(f.width, f.height);
    s.checkImage->Create();
  }
  DrawRegions(f, *s.checkImage, {RectInt(0, 0, f.width, f.height)});
  for (int y = 0; y < f.height; ++y) {
    const Color32 *a = s.target->Row(y), *b = s.checkImage->Row(y);
    if (std::memcmp(a, b, size_t(f.width) * sizeof(Color32)) == 0) continue;
    int x = 0;
    while (a[x] == b[x]) ++x;
    ++s.stats.mismatches;
    auto str = [](Color32 c) {
      return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
    };
    kLog.Error("Retained frame " + std::to_string(s.stats.frames) + " differs from a full redraw at pixel (" +
               std::to_string(x) + ", " + std::to_string(y) + "): retained " + str(a[x]) + ", full " + str(b[x]));
    return;
  }
}

// Draws what was recorded so far in full and stops recording this frame.
void Abandon(State& s) {
  if (!s.recording) return;
  Frame& f = s.frames[s.current];
  s.recording = false;
  s.target->SetRecorded(false);
  s.valid = false;
  DrawRegions(f, *s.target, {RectInt(0, 0, f.width, f.height)});
  s.target->MarkChanged();
  ++s.stats.fullRedraws;
}

}  // namespace

RetainedRecorder* RetainedRecorder::For(const Texture& target) {
  State& s = S();
  return s.recording && &target == s.target ? &s.recorder : nullptr;
}

void RetainedRecorder::PixelsReached(const Texture& texture) {
  State& s = S();
  if (s.recording && &texture == s.target) Abandon(s);
}

void RetainedRecorder::BeginFrame(RenderTexture& screen) {
  State& s = S();
  if (!s.enabled || !screen.HasPixels()) return;
  Frame& f = s.frames[s.current];
  f.Clear();
  f.width = screen.Width();
  f.height = screen.Height();
  // Anything else that changed the screen since the last frame, a new size or
  // new storage: the last frame's pixels cannot be kept.
  if (s.target != &screen || screen.ContentVersion() != s.versionAfterLastFrame) s.valid = false;
  s.target = &screen;
  s.recording = true;
  screen.SetRecorded(true);
}

void RetainedRecorder::EndFrame() {
  State& s = S();
  Frame& now = s.frames[s.current];
  Frame& before = s.frames[1 - s.current];
  if (!s.recording) {  // abandoned, or not retained this frame
    if (s.target) s.versionAfterLastFrame = s.target->ContentVersion() - 1;  // never equal: next frame in full
    return;
  }
  s.recording = false;
  s.target->SetRecorded(false);
  ++s.stats.frames;
  DirtyTiles dirty(now.width, now.height);
  // A frame that does not start by filling the whole screen draws over the
  // last one, and so must be drawn in full every time.
  bool startsWithFill = !now.items.empty() && now.items[0].kind == Item::Kind::Fill;
  bool full = !s.valid || before.width != now.width || before.height != now.height || !startsWithFill;
  if (full) {
    dirty.All();
    ++s.stats.fullRedraws;
  } else {
    MarkDifferences(before, now, dirty);
  }
  std::vector<RectInt> rects = dirty.Rects();
  DrawRegions(now, *s.target, rects);
  int64_t pixels = 0;
  RectInt changed;
  for (const RectInt& r : rects) {
    pixels += int64_t(r.width) * r.height;
    changed = Empty(changed) ? r
                             : RectInt(std::min(changed.x, r.x), std::min(changed.y, r.y),
                                       std::max(changed.xMax(), r.xMax()) - std::min(changed.x, r.x),
                                       std::max(changed.yMax(), r.yMax()) - std::min(changed.y, r.y));
  }
  s.stats.pixelsDrawn += pixels;
  s.stats.lastFramePixels = pixels;
  if (s.check) CheckAgainstFullRedraw(s, now);
  if (!Empty(changed)) s.target->MarkChanged(changed);
  s.versionAfterLastFrame = s.target->ContentVersion();
  s.valid = startsWithFill;
  s.current = 1 - s.current;
}

void RetainedRecorder::Reset() {
  State& s = S();
  if (s.recording && s.target) s.target->SetRecorded(false);
  s.recording = false;
  s.valid = false;
  s.target = nullptr;
  s.frames[0].Clear();
  s.frames[1].Clear();
  s.checkImage.reset();
}

void RetainedRecorder::SetChecking(bool check) { S().check = check; }
void RetainedRecorder::SetEnabled(bool enabled) {
  S().enabled = enabled;
  if (!enabled) S().valid = false;
}

const RetainedRecorder::Stats& RetainedRecorder::GetStats() { return S().stats; }

void RetainedRecorder::RecordPolygons(const RasterPrimitives& polygons, const Shader& shader,
                                      const ShaderBindings& bindings) {
  State& s = S();
  Frame& f = s.frames[s.current];
  Item item;
  item.kind = Item::Kind::Polygons;
  item.shader = &shader;
  item.mapsMainTexture = shader.SamplesOnlyMainTexture();
  item.bindings = bindings;
  item.firstVertex = uint32_t(f.polygons.vertices.size());
  item.firstPolygon = uint32_t(f.polygons.counts.size());
  item.polygonCount = uint32_t(polygons.counts.size());
  f.polygons.vertices.insert(f.polygons.vertices.end(), polygons.vertices.begin(), polygons.vertices.end());
  f.polygons.counts.insert(f.polygons.counts.end(), polygons.counts.begin(), polygons.counts.end());
  Hasher h;
  h.Word(reinterpret_cast<uintptr_t>(&shader));
  h.Bytes(polygons.vertices.data(), polygons.vertices.size() * sizeof(RasterVertex));
  h.Bytes(polygons.counts.data(), polygons.counts.size());
  for (int k = 0; k < ShaderBindings::kMax; ++k) {
    const BoundTexture& t = bindings.textures[k];
    h.Texture(t);
    h.Float(bindings.floats[k]);
    h.Colour(bindings.colors[k]);
    h.Float(bindings.vectors[k].x), h.Float(bindings.vectors[k].y), h.Float(bindings.vectors[k].z),
        h.Float(bindings.vectors[k].w);
    if (t.source) {
      item.sources[k] = t.source;
      item.versions[k] = t.sourceVersion;
    }
  }
  h.Word(bindings.keywords);
  item.hash = h.h;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const RasterVertex& v : polygons.vertices)
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(f.width, int(std::ceil(x1)) + 1), iy1 = std::min(f.height, int(std::ceil(y1)) + 1);
  item.bounds = ix0 < ix1 && iy0 < iy1 ? RectInt(ix0, iy0, ix1 - ix0, iy1 - iy0) : RectInt();
  f.items.push_back(std::move(item));
}

void RetainedRecorder::RecordFill(Color32 colour) {
  State& s = S();
  Frame& f = s.frames[s.current];
  Item item;
  item.kind = Item::Kind::Fill;
  item.fill = colour;
  item.bounds = RectInt(0, 0, f.width, f.height);
  Hasher h;
  h.Word(1);
  h.Word(uint64_t(colour.r) | uint64_t(colour.g) << 8 | uint64_t(colour.b) << 16 | uint64_t(colour.a) << 24);
  item.hash = h.h;
  f.items.push_back(std::move(item));
}

bool RetainedRecorder::RecordCopy(const Texture& source) {
  State& s = S();
  Frame& f = s.frames[s.current];
  if (source.Width() != f.width || source.Height() != f.height) {
    Abandon(s);
    return false;
  }
  Item item;
  item.kind = Item::Kind::Copy;
  item.sources[0] = &source;
  item.versions[0] = source.ContentVersion();
  item.bounds = RectInt(0, 0, f.width, f.height);
  Hasher h;
  h.Word(2);
  h.Word(uint64_t(source.InstanceId()));
  item.hash = h.h;
  f.items.push_back(std::move(item));
  return true;
}

}  // namespace Engine::detail
