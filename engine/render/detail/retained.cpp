#include "engine/render/detail/retained.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/frame_costs.h"
#include "engine/core/log_tag.h"
#include "engine/render/detail/fill.h"
#include "engine/render/detail/retained_cover.h"
#include "engine/render/detail/retained_frame.h"
#include "engine/render/detail/retained_memo.h"
#include "engine/render/detail/retained_resample.h"
#include "engine/render/detail/retained_sources.h"
#include "engine/render/detail/tile_workers.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"RenderSystem"};

namespace Engine::detail {

namespace {

constexpr int kTile = kRetainedTile;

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
  // The cameras' picture without the screen overlays of the last frame
  // (its items before overlayStart), when it had overlays. It is kept only
  // on the tiles the overlays touch (layerTiles): elsewhere the screen shows
  // the picture alone.
  std::unique_ptr<RenderTexture> layer;
  bool layerValid = false;
  DirtyTiles layerTiles{0, 0};
  RetainedSources sources;
  RetainedMemo memo;  // the last frame's mesh draws, by what decides them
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

// Multiples of 1/256 below 2^15 are exact in a float, and so are their sums with whole numbers.
float SnapToGrid(float v) { return std::fabs(v) < 32768.0f ? std::nearbyint(v * 256.0f) / 256.0f : v; }

// Set while the full-redraw check draws its reference: the rasterizer's own spans only.
bool s_plainDraws = false;
// Pixels of this frame resampled in one pass (retained_resample.h), from every tile worker.
std::atomic<int64_t> s_resampled{0};

// Draws one item clipped to `clip` into `target`.
void DrawItem(const Frame& f, size_t index, Texture& target, const RectInt& clip, const RetainedSources* sources) {
  const Item& item = f.items[index];
  RectInt r = Intersect(item.bounds, clip);
  if (Empty(r)) return;
  if (const RetainedSources::Entry* source = sources ? sources->Find(index) : nullptr) {
    BlendSource(*source, target, r);
    return;
  }
  switch (item.kind) {
    case Item::Kind::Fill:
      for (int y = r.y; y < r.yMax(); ++y) FillPixels(target.Row(y) + r.x, size_t(r.width), item.fill);
      return;
    case Item::Kind::Copy:
      if (const Texture* src = item.sources[0].Get();
          src && src->Width() == target.Width() && src->Height() == target.Height())
        for (int y = r.y; y < r.yMax(); ++y)
          std::memcpy(target.Row(y) + r.x, src->Row(y) + r.x, size_t(r.width) * sizeof(Color32));
      return;
    case Item::Kind::Polygons:
      for (int k = 0; k < ShaderBindings::kMax; ++k)
        if (item.bindings.textures[k].source && !item.sources[k].Get()) return;  // its texture is gone
      if (const int64_t resampled = s_plainDraws ? 0 : DrawResampled(f, item, target, r)) {
        s_resampled += resampled;
        return;
      }
      DrawPolygons(f.Vertices(item), f.polygons.counts.data() + item.firstPolygon, item.polygonCount, target,
                   {r.x, r.y, r.xMax(), r.yMax()}, *item.shader, item.bindings, true);
      return;
  }
}

// Draws the items [from, to) clipped to `clip`, over a copy of `under` there
// when it is given, blending the kept sources of those that have one.
void DrawRegion(const Frame& f, size_t from, size_t to, Texture& target, const RectInt& clip, const Texture* under,
                const RetainedSources* sources) {
  if (under)
    for (int y = clip.y; y < clip.yMax(); ++y)
      std::memcpy(target.Row(y) + clip.x, under->Row(y) + clip.x, size_t(clip.width) * sizeof(Color32));
  for (size_t i = from; i < to; ++i) DrawItem(f, i, target, clip, sources);
}

// The last of items [from, to) that hides the whole target under opaque
// texels (a full-screen picture), or `to`: nothing drawn before it shows.
size_t FirstShown(const Frame& f, size_t from, size_t to) {
  const int64_t tiles = int64_t((f.width + kTile - 1) / kTile) * ((f.height + kTile - 1) / kTile);
  std::vector<RectInt> covered;
  for (size_t i = to; i-- > from;) {
    const Item& item = f.items[i];
    if (item.kind != Item::Kind::Polygons || item.polygonCount != 1 || item.bounds.x != 0 || item.bounds.y != 0 ||
        item.bounds.width != f.width || item.bounds.height != f.height)
      continue;
    covered.clear();
    AddCoveredTiles(f, item, covered);
    if (int64_t(covered.size()) == tiles) return i;
  }
  return to;
}

// Draws the regions, a band of tile rows at a time, on the render workers
// when every shader drawn may run concurrently; `targets[i]` (or `target`
// when there are none) is the image region i is drawn into. With `sources`,
// draws redrawn frame after frame are blended from their kept sources.
void DrawRegions(const Frame& f, size_t from, size_t to, Texture& target, const std::vector<RectInt>& regions,
                 const Texture* under = nullptr, RetainedSources* sources = nullptr,
                 const std::vector<Texture*>& targets = {}) {
  if (sources) S().stats.lastFrameSourced += sources->Prepare(f, from, to, regions);
  // Under an opaque full-screen picture neither the image under the items
  // nor the items before it show: they are not drawn.
  if (const size_t shown = FirstShown(f, from, to); shown < to) from = shown, under = nullptr;
  bool concurrent = RenderThreadCount() > 1;
  for (size_t i = from; i < to; ++i)
    if (f.items[i].kind == Item::Kind::Polygons && !f.items[i].shader->ShadesConcurrently()) concurrent = false;
  auto into = [&](size_t region) -> Texture& { return targets.empty() ? target : *targets[region]; };
  if (!concurrent) {
    for (size_t i = 0; i < regions.size(); ++i) DrawRegion(f, from, to, into(i), regions[i], under, sources);
    return;
  }
  std::vector<std::pair<RectInt, size_t>> bands;
  for (size_t i = 0; i < regions.size(); ++i)
    for (int y = regions[i].y; y < regions[i].yMax(); y += kTile)
      bands.push_back({RectInt(regions[i].x, y, regions[i].width, std::min(kTile, regions[i].yMax() - y)), i});
  ParallelFor(int(bands.size()), [&](int i) {
    const auto& [band, region] = bands[size_t(i)];
    DrawRegion(f, from, to, into(region), band, under, sources);
  });
}

void DrawAll(const Frame& f, Texture& target, RetainedSources* sources = nullptr) {
  DrawRegions(f, 0, f.items.size(), target, {RectInt(0, 0, f.width, f.height)}, nullptr, sources);
}

// Draws the whole frame into a second image and reports the first pixel
// where it differs from the retained result.
void CheckAgainstFullRedraw(State& s, const Frame& f) {
  if (!s.checkImage || s.checkImage->Width() != f.width || s.checkImage->Height() != f.height) {
    s.checkImage = std::make_unique<RenderTexture>(f.width, f.height);
    s.checkImage->Create();
  }
  s_plainDraws = true;
  DrawAll(f, *s.checkImage);
  s_plainDraws = false;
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
  s.layerValid = false;
  DrawAll(f, *s.target);
  s.target->MarkChanged();
  ++s.stats.fullRedraws;
}

// What a retained frame redraws: the dirty tiles of the image it draws the
// cameras' items into (the screen, or the layer under the overlays), and
// whether that image is first moved.
struct Plan {
  DirtyTiles dirty;
  Shift scroll;
  std::vector<RectInt> exposed;  // the strips a scroll uncovers, drawn to the pixel
  std::vector<RectInt> Regions() const {
    std::vector<RectInt> regions = dirty.Rects();
    regions.insert(regions.end(), exposed.begin(), exposed.end());
    return regions;
  }
};

// The cheaper of redrawing the changes in place and moving the last
// picture by `d` (the move of most moved draws) and redrawing what that
// does not give. Moving costs about a copy of the image, redrawing a tile
// the same or (much) more.
Plan ChoosePlan(Items before, Items now, Shift d) {
  const Frame& f = *now.frame;
  Plan inPlace{DirtyTiles(f.width, f.height), {}, {}};
  MarkDifferences(before, now, {}, inPlace.dirty);
  if (d == Shift{}) return inPlace;
  Plan moved{DirtyTiles(f.width, f.height), d, ExposedStrips(f.width, f.height, d)};
  MarkDifferences(before, now, d, moved.dirty);
  int64_t exposed = 0;
  for (const RectInt& r : moved.exposed) exposed += int64_t(r.width) * r.height;
  const int64_t tiles = int64_t((f.width + kTile - 1) / kTile) * ((f.height + kTile - 1) / kTile);
  return moved.dirty.Count() + exposed / (kTile * kTile) + tiles / 8 < inPlace.dirty.Count() ? std::move(moved)
                                                                                             : std::move(inPlace);
}

// The tiles the items [from, to) of `f` touch.
DirtyTiles TilesOf(const Frame& f, size_t from, size_t to) {
  DirtyTiles tiles(f.width, f.height);
  for (size_t i = from; i < to; ++i) tiles.Add(f.items[i].bounds);
  return tiles;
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
  s.memo.BeginFrame();
  s.recording = true;
  screen.SetRecorded(true);
}

void RetainedRecorder::EndFrame() {
  State& s = S();
  Frame& now = s.frames[s.current];
  Frame& before = s.frames[1 - s.current];
  if (!s.recording) {                                                        // abandoned, or not retained this frame
    if (s.target) s.versionAfterLastFrame = s.target->ContentVersion() - 1;  // never equal: next frame in full
    return;
  }
  s.recording = false;
  s.target->SetRecorded(false);
  ++s.stats.frames;
  s.sources.BeginFrame(s.stats.frames, int64_t(now.width) * now.height);
  s.stats.lastFrameSourced = 0;
  s_resampled = 0;
  const int w = now.width, h = now.height;
  const size_t n = now.items.size(), k = std::min(now.overlayStart, n);
  const size_t bn = before.items.size(), bk = std::min(before.overlayStart, bn);
  // With screen overlays over the cameras' picture, that picture is kept in
  // a layer of its own, so it can move under the overlays: the layer is
  // moved and patched, then the screen is the layer with the overlays drawn
  // over it, where either changed.
  const bool layered = k > 0 && k < n;
  if (layered && (!s.layer || s.layer->Width() != w || s.layer->Height() != h)) {
    s.layer = std::make_unique<RenderTexture>(w, h);
    s.layer->Create();
    s.layerValid = s.layerValid && s.layerTiles.Count() == 0;  // a new layer holds nothing yet
  }
  // A frame that does not start by filling the whole screen draws over the
  // last one, and so must be drawn in full every time.
  bool startsWithFill = !now.items.empty() && now.items[0].kind == Item::Kind::Fill;
  bool full = !s.valid || before.width != w || before.height != h || !startsWithFill || (layered && !s.layerValid);
  const RectInt all(0, 0, w, h);
  std::vector<RectInt> rects;  // what the screen redraws
  bool scrolled = false;
  // Where overlays draw this frame: the layer is kept there.
  DirtyTiles overlaid = TilesOf(now, k, n);
  if (full) {
    ++s.stats.fullRedraws;
    rects = {all};
    FrameCosts::Scope cost("screen: full redraw");
    if (layered) {
      DrawRegions(now, 0, k, *s.layer, rects, nullptr, &s.sources);
      DrawRegions(now, k, n, *s.target, rects, s.layer.get(), &s.sources);
    } else {
      DrawAll(now, *s.target, &s.sources);
    }
  } else if (layered) {
    const Shift d = SnapMoves({&before, 0, bk}, now, 0, k);
    SnapMoves({&before, bk, bn}, now, k, n);  // overlays only keep still: they are never moved
    Plan plan = ChoosePlan({&before, 0, bk}, {&now, 0, k}, d);
    scrolled = plan.scroll != Shift{};
    // The layer is kept where overlays draw; when the picture stays, also
    // where they drew last frame, so what they leave is drawn from it.
    // Elsewhere the screen shows the picture alone, and when it moves, the
    // screen moves it, with its pixels from the layer where overlays were.
    DirtyTiles kept = overlaid;
    if (scrolled) {
      FrameCosts::Scope cost("screen: move picture");
      MovePicture(*s.target, s.layer.get(), s.layerTiles, kept, plan.scroll);
    } else {
      kept.Add(s.layerTiles);
      // Tiles newly kept take the picture from the screen, which showed it alone there.
      DirtyTiles fresh = kept;
      fresh.Remove(s.layerTiles);
      for (const RectInt& r : fresh.Rects())
        for (int y = r.y; y < r.yMax(); ++y)
          std::memcpy(s.layer->Row(y) + r.x, s.target->Row(y) + r.x, size_t(r.width) * sizeof(Color32));
    }
    // The picture's changes are drawn into the layer on its tiles, straight
    // into the screen elsewhere.
    std::vector<RectInt> onLayer, onScreen;
    for (const RectInt& r : plan.Regions()) kept.Split(r, onLayer, onScreen);
    {
      FrameCosts::Scope cost("screen: draw picture");
      std::vector<RectInt> regions = onLayer;
      regions.insert(regions.end(), onScreen.begin(), onScreen.end());
      std::vector<Texture*> targets(onLayer.size(), s.layer.get());
      targets.resize(regions.size(), s.target);
      DrawRegions(now, 0, k, *s.target, regions, nullptr, &s.sources, targets);
    }
    // The screen is the layer with the overlays over it on every kept tile
    // when the picture moved under them, else where the picture changed.
    DirtyTiles composed(w, h);
    if (scrolled)
      composed = kept;
    else
      for (const RectInt& r : onLayer) composed.Add(r);
    // Where an overlay hides the picture, its change does not show (an
    // overlay that changed marks its tiles below).
    std::vector<RectInt> covered;
    for (size_t i = k; i < n; ++i) AddCoveredTiles(now, now.items[i], covered);
    for (const RectInt& r : covered) composed.Remove(r);
    DirtyTiles changedOverlays(w, h);
    MarkDifferences({&before, bk, bn}, {&now, k, n}, {}, changedOverlays);
    // What overlays left is redrawn from the layer where it was kept; the
    // moved picture already shows there otherwise.
    if (scrolled) changedOverlays.KeepOnly(kept);
    composed.Add(changedOverlays);
    rects = composed.Rects();
    {
      FrameCosts::Scope cost("screen: draw overlays");
      DrawRegions(now, k, n, *s.target, rects, s.layer.get(), &s.sources);
    }
    rects.insert(rects.end(), onScreen.begin(), onScreen.end());
  } else {
    const Shift d = SnapMoves({&before, 0, bn}, now, 0, n);
    Plan plan = ChoosePlan({&before, 0, bn}, {&now, 0, n}, d);
    scrolled = plan.scroll != Shift{};
    if (scrolled) {
      FrameCosts::Scope cost("screen: move picture");
      MovePicture(*s.target, nullptr, DirtyTiles(w, h), DirtyTiles(w, h), plan.scroll);
    }
    rects = plan.Regions();
    FrameCosts::Scope cost("screen: draw");
    DrawRegions(now, 0, n, *s.target, rects, nullptr, &s.sources);
  }
  // Without overlays the screen shows the picture alone: the layer holds
  // nothing that is needed.
  s.layerValid = layered || k == n;
  s.layerTiles = std::move(overlaid);
  int64_t pixels = 0;
  RectInt changed = scrolled ? all : RectInt();
  for (const RectInt& r : rects) {
    pixels += int64_t(r.width) * r.height;
    changed = Empty(changed) ? r
                             : RectInt(std::min(changed.x, r.x), std::min(changed.y, r.y),
                                       std::max(changed.xMax(), r.xMax()) - std::min(changed.x, r.x),
                                       std::max(changed.yMax(), r.yMax()) - std::min(changed.y, r.y));
  }
  s.stats.pixelsDrawn += pixels;
  s.stats.lastFramePixels = pixels;
  s.stats.lastFrameScrolled = scrolled;
  s.stats.lastFrameResampled = s_resampled;
  s.stats.scrolledFrames += scrolled ? 1 : 0;
  {
    FrameCosts::Scope cost("screen: shade sources ahead");
    s.sources.ShadeAhead(now);  // sources for the next frames
  }
  if (s.check) CheckAgainstFullRedraw(s, now);
  if (!Empty(changed)) s.target->MarkChanged(changed);
  s.versionAfterLastFrame = s.target->ContentVersion();
  s.valid = startsWithFill;
  s.current = 1 - s.current;
}

void RetainedRecorder::MarkOverlayStart() {
  State& s = S();
  if (s.recording) s.frames[s.current].overlayStart = s.frames[s.current].items.size();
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
  s.layer.reset();
  s.layerValid = false;
  s.layerTiles = DirtyTiles(0, 0);
  s.sources.Clear();
  s.memo.Clear();
}

void RetainedRecorder::SetChecking(bool check) { S().check = check; }
void RetainedRecorder::SetEnabled(bool enabled) {
  S().enabled = enabled;
  if (!enabled) S().valid = false;
}

const RetainedRecorder::Stats& RetainedRecorder::GetStats() { return S().stats; }

namespace {

// A polygon item of `f` with everything but its vertices, hashes and bounds.
Item PolygonItem(const Frame& f, const Shader& shader, const ShaderBindings& bindings, const Scissor* scissor) {
  Item item;
  item.kind = Item::Kind::Polygons;
  item.shader = &shader;
  item.mapsMainTexture = shader.SamplesOnlyMainTexture();
  item.bindings = bindings;
  item.firstVertex = uint32_t(f.polygons.vertices.size());
  item.firstPolygon = uint32_t(f.polygons.counts.size());
  item.movable = !shader.DependsOnTargetPosition() && !scissor;  // a scissor stays where it is
  if (scissor) {
    item.clipped = true;
    item.clip = Intersect(RectInt(scissor->x0, scissor->y0, scissor->x1 - scissor->x0, scissor->y1 - scissor->y0),
                          RectInt(0, 0, f.width, f.height));
  }
  for (int k = 0; k < ShaderBindings::kMax; ++k)
    if (const BoundTexture& t = bindings.textures[k]; t.source) {
      item.sources[k] = t.source;
      item.versions[k] = t.sourceVersion;
    }
  return item;
}

}  // namespace

void RetainedRecorder::RecordMesh(const Mesh& mesh, int subMesh, const Matrix4x4& objectToClip, const Shader& shader,
                                  const ShaderBindings& bindings, const Scissor* scissor) {
  State& s = S();
  Frame& f = s.frames[s.current];
  const int w = s.target->Width(), h = s.target->Height();
  const MeshDrawKey key(mesh, subMesh, objectToClip, w, h, shader, scissor);
  // Kept draws were recorded into a frame of the target's size (its clip and bounds).
  const bool keepable = w == f.width && h == f.height;
  if (const RetainedMemo::Kept* kept = keepable ? s.memo.Find(key, bindings) : nullptr) {
    Item item = PolygonItem(f, shader, bindings, scissor);
    item.polygonCount = uint32_t(kept->counts.size());
    item.vertexCount = uint32_t(kept->vertices.size());
    f.polygons.vertices.insert(f.polygons.vertices.end(), kept->vertices.begin(), kept->vertices.end());
    f.polygons.counts.insert(f.polygons.counts.end(), kept->counts.begin(), kept->counts.end());
    item.shapeHash = kept->shapeHash;
    item.hash = kept->hash;
    item.bounds = kept->bounds;
    f.items.push_back(std::move(item));
    return;
  }
  thread_local RasterPrimitives polygons;
  polygons.Clear();
  PrepareMesh(mesh, subMesh, objectToClip, w, h, polygons);
  if (polygons.counts.empty()) return;
  RecordPolygons(polygons, shader, bindings, scissor);
  if (keepable) s.memo.Keep(key, bindings, f, f.items.back());
}

void RetainedRecorder::RecordPolygons(const RasterPrimitives& polygons, const Shader& shader,
                                      const ShaderBindings& bindings, const Scissor* scissor) {
  State& s = S();
  Frame& f = s.frames[s.current];
  Item item = PolygonItem(f, shader, bindings, scissor);
  item.polygonCount = uint32_t(polygons.counts.size());
  // Positions go to the 1/256-pixel grid the edges use, so a draw moved by
  // whole pixels has exactly moved vertices (and shades the same pixels moved).
  for (RasterVertex v : polygons.vertices) {
    v.x = SnapToGrid(v.x), v.y = SnapToGrid(v.y);
    f.polygons.vertices.push_back(v);
  }
  f.polygons.counts.insert(f.polygons.counts.end(), polygons.counts.begin(), polygons.counts.end());
  item.vertexCount = uint32_t(polygons.vertices.size());
  // The shape: everything but where the vertices lie.
  Hasher h;
  h.Word(reinterpret_cast<uintptr_t>(&shader));
  if (scissor) {
    h.Word(uint64_t(uint32_t(item.clip.x)) << 32 | uint32_t(item.clip.y));
    h.Word(uint64_t(uint32_t(item.clip.width)) << 32 | uint32_t(item.clip.height));
  }
  for (const RasterVertex& v : polygons.vertices) {
    h.Float(v.z);
    for (const Vector2& uv : v.uv) h.Float(uv.x), h.Float(uv.y);
    h.Colour(v.color);
  }
  for (uint8_t c : polygons.counts) h.Word(c);
  for (int k = 0; k < ShaderBindings::kMax; ++k) {
    const BoundTexture& t = bindings.textures[k];
    h.Texture(t);
    h.Float(bindings.floats[k]);
    h.Colour(bindings.colors[k]);
    h.Float(bindings.vectors[k].x), h.Float(bindings.vectors[k].y), h.Float(bindings.vectors[k].z),
        h.Float(bindings.vectors[k].w);
  }
  h.Word(bindings.keywords);
  item.shapeHash = h.h;
  FinishItem(f, item);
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
  item.shapeHash = item.hash = h.h;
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
  item.shapeHash = item.hash = h.h;
  f.items.push_back(std::move(item));
  return true;
}

}  // namespace Engine::detail
