#include "engine/render/detail/retained_sources.h"

#include <algorithm>

#include "engine/render/detail/retained_resample.h"
#include "engine/render/shader.h"

namespace Engine::detail {

namespace {

// Sources are kept for draws at least this big (smaller ones cost little to
// shade again), up to this many screens' worth of pixels in all.
constexpr int64_t kMinPixels = 32 * 32;
constexpr int64_t kMaxScreens = 2;
// Each frame shades at most this fraction of a screen's pixels of sources.
constexpr int64_t kShadedPerFrame = 16;
// A source of this many pixels (a megabyte) or more is not made in a busy frame.
constexpr int64_t kLargePixels = 256 * 1024;
// Frames a draw stays the same before its source is shaded ahead of need.
constexpr int64_t kSettleFrames = 30;

// Shades a draw's colours before blending, through its shader's ShadeSource.
class SourceOf final : public Shader {
 public:
  explicit SourceOf(const Shader& inner) : Shader(inner.Name() + "/Source"), m_inner(inner) {}
  void Shade(const ShaderBindings& b, const ShadeSpan& s) const override { m_inner.ShadeSource(b, s); }

 private:
  const Shader& m_inner;
};

bool Eligible(const Frame& f, const Item& item) {
  if (!(item.kind == Item::Kind::Polygons && item.movable && !item.clipped && item.polygonCount == 1 &&
        item.shader->ShadesSource(item.bindings) && int64_t(item.bounds.width) * item.bounds.height >= kMinPixels))
    return false;
  // A picture over the whole screen that is resampled in one pass costs
  // about as much to draw again as its kept source would to blend, and its
  // source would be a screen's worth of fresh memory in the frame it settles.
  const RectInt screen(0, 0, f.width, f.height);
  RectInt inside;
  return !Resamplable(f, item, inside) || !(Intersect(inside, screen) == screen);
}

bool Touches(const RectInt& bounds, const std::vector<RectInt>& regions) {
  for (const RectInt& r : regions)
    if (!Empty(Intersect(bounds, r))) return true;
  return false;
}

}  // namespace

uint64_t RetainedSources::Key(const Item& item) {
  // The bounds too: they are cut to the screen, so a draw at the same place
  // on a screen of another size covers other pixels.
  Hasher h;
  h.Word(item.hash);
  for (uint64_t v : item.versions) h.Word(v);
  h.Word(uint64_t(uint32_t(item.bounds.x)) << 32 | uint32_t(item.bounds.y));
  h.Word(uint64_t(uint32_t(item.bounds.width)) << 32 | uint32_t(item.bounds.height));
  return h.h;
}

void RetainedSources::BeginFrame(int64_t frame, int64_t screenPixels) {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.lastSeen < m_frame) {
      if (it->second.source) m_cachedPixels -= int64_t(it->second.bounds.width) * it->second.bounds.height;
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
  m_frame = frame;
  m_budget = screenPixels / kShadedPerFrame;
  m_busy = false;
}

void RetainedSources::Shade(const Frame& f, const Item& item, Entry& e, bool mayTakeLarge) {
  const int w = item.bounds.width, h = item.bounds.height;
  if (m_budget <= 0 || e.rowsShaded == h) return;
  if (!e.source) {
    if (m_cachedPixels + int64_t(w) * h > kMaxScreens * f.width * f.height) return;
    // Fresh memory is faulted in page by page (about a millisecond for two
    // megabytes): a large source is not made in a frame that is busy already.
    if (!mayTakeLarge && int64_t(w) * h >= kLargePixels) return;
    e.source = std::make_unique<RenderTexture>(w, h);
    if (!e.source->Create()) {  // transparent; refused: the draw is drawn as it is
      e.source.reset();
      return;
    }
    m_cachedPixels += int64_t(w) * h;
  }
  // A band of rows within the frame's budget: a pixel's colour does not
  // depend on the rows drawn, so the bands of several frames make the whole.
  // The draw moved so that its bounds start at the origin gives the same
  // pixels moved (it is movable).
  const int rows = int(std::clamp<int64_t>(m_budget / w, 1, h - e.rowsShaded));
  std::vector<RasterVertex> moved(f.Vertices(item), f.Vertices(item) + item.vertexCount);
  for (RasterVertex& v : moved) v.x -= float(item.bounds.x), v.y -= float(item.bounds.y);
  const SourceOf shader(*item.shader);
  // A plain textured rectangle is resampled row by row, its colours written as they are.
  const bool quad = f.polygons.counts[item.firstPolygon] == 4 && !item.bindings.textures[0].uniform &&
                    Resamplable(*item.shader, item.bindings);
  if (!quad || !ResampleQuad(moved.data(), *item.shader, item.bindings, shader, true, *e.source,
                             RectInt(0, e.rowsShaded, w, rows)))
    DrawPolygons(moved.data(), f.polygons.counts.data() + item.firstPolygon, item.polygonCount, *e.source,
                 {0, e.rowsShaded, w, e.rowsShaded + rows}, shader, item.bindings, true);
  e.rowsShaded += rows;
  m_budget -= int64_t(rows) * w;
}

int RetainedSources::Prepare(const Frame& f, size_t from, size_t to, const std::vector<RectInt>& regions) {
  int sourced = 0;
  int64_t area = 0;
  for (const RectInt& r : regions) area += int64_t(r.width) * r.height;
  const bool busy = 2 * area >= int64_t(f.width) * f.height;  // half the screen or more is drawn
  m_busy = m_busy || busy;
  m_ready.resize(f.items.size());
  for (size_t i = from; i < to; ++i) {
    m_ready[i] = nullptr;
    const Item& item = f.items[i];
    if (!Eligible(f, item)) continue;
    auto [it, fresh] = m_entries.try_emplace(Key(item));
    Entry& e = it->second;
    if (fresh) e.firstSeen = m_frame, e.bounds = item.bounds, e.shader = item.shader;
    e.lastSeen = m_frame;
    if (!Touches(item.bounds, regions)) continue;
    const bool drawnLastFrame = e.lastDrawn == m_frame - 1;
    e.lastDrawn = m_frame;
    // A large source is made only for a draw that has stayed the same a
    // while: one that stopped a frame ago (a map between two moves of a
    // drag) would take fresh memory only to be forgotten at its next move.
    const bool settled = m_frame - e.firstSeen >= kSettleFrames;
    if (drawnLastFrame) Shade(f, item, e, !busy && settled);
    if (e.Ready()) m_ready[i] = &e, ++sourced;
  }
  return sourced;
}

void RetainedSources::ShadeAhead(const Frame& f) {
  for (const Item& item : f.items) {
    if (m_budget <= 0) return;
    if (!Eligible(f, item)) continue;
    auto it = m_entries.find(Key(item));
    if (it != m_entries.end() && m_frame - it->second.firstSeen >= kSettleFrames) Shade(f, item, it->second, !m_busy);
  }
}

void BlendSource(const RetainedSources::Entry& entry, Texture& target, const RectInt& clip) {
  const RectInt r = Intersect(entry.bounds, clip);
  const int dx = r.x - entry.bounds.x;
  for (int y = r.y; y < r.yMax(); ++y) {
    entry.shader->BlendSourceRow(target.Row(y) + r.x, entry.source->Row(y - entry.bounds.y) + dx, r.width);
  }
}

}  // namespace Engine::detail
