/*
 * Holds pixel storage and a short history of which regions changed. Allocate and MarkChanged stamp
 * the texture with a fresh version and log the region in a ring; ChangedSince reads that ring
 * backwards to tell a cache what to refresh.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>

#include "engine/render/detail/huge_pages.h"
#include "engine/render/detail/retained.h"
#include "engine/render/detail/sampling.h"

namespace Engine {

void Texture::Allocate(int width, int height, Color32 fill) {
  m_width = width > 0 ? width : 0;
  m_height = height > 0 ? height : 0;
  const size_t count = size_t(m_width) * size_t(m_height);
  // Fresh storage, advised before the fill first touches it.
  std::vector<Color32> pixels;
  // Reserving first fixes the address, so assign fills the very memory that was advised.
  pixels.reserve(count);
  detail::AdviseHugePages(pixels.data(), count * sizeof(Color32));
  pixels.assign(count, fill);
  m_pixels.swap(pixels);
  MarkChanged();
}

namespace {
// Incremented before use, so the first version is 1 and 0 can mark an unused ring slot.
std::atomic<uint64_t> s_versions{0};

RectInt Union(const RectInt& a, const RectInt& b) {
  // An empty rect adds nothing; otherwise one at (0, 0) would stretch the union to the origin.
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return RectInt(x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0);
}
}  // namespace

void Texture::MarkChanged(const RectInt& region) {
  m_version = ++s_versions;
  m_changes[m_nextChange] = {m_version, region};
  m_nextChange = (m_nextChange + 1) % kRememberedChanges;
}

RectInt Texture::ChangedSince(uint64_t version) const {
  const RectInt whole(0, 0, m_width, m_height);
  if (version >= m_version) return {};
  RectInt changed;
  // Walk back from the newest change until `version` is reached.
  for (int k = 1; k <= kRememberedChanges; ++k) {
    const Change& c = m_changes[(m_nextChange - k + kRememberedChanges) % kRememberedChanges];
    // The history does not reach back to `version`. With changes 3, 5 and 9, asking since 3 joins
    // the regions of 9 and 5; asking since 2 ends here.
    if (c.version == 0) return whole;
    if (c.version <= version) return changed;
    changed = Union(changed, c.region);
  }
  return whole;  // more changes since then than remembered
}

void Texture::PixelsReached() const { detail::RetainedRecorder::PixelsReached(*this); }

Color32 Texture::Sample(Vector2 uv) const {
  if (m_pixels.empty()) return Color32(0, 0, 0, 0);
  BoundTexture t = detail::BindTexture(*this);
  return t.Sample(uv.x, uv.y);
}

}  // namespace Engine
