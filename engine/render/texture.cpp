#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/log_tag.h"
#include "engine/render/detail/huge_pages.h"
#include "engine/render/detail/pixel_pool.h"
#include "engine/render/detail/retained.h"
#include "engine/render/detail/sampling.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Texture"};

namespace Engine {

bool Texture::Allocate(int width, int height, Color32 fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const size_t count = size_t(width) * size_t(height);
  std::vector<Color32> pixels;
  const auto refuse = [&](const std::string& why) {
    kLog.Error("A texture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels " + why +
               "; it is left empty");
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = m_height = 0;
    MarkChanged();
    return false;
  };
  if (width > c_maxSide || height > c_maxSide || int64_t(count) > c_maxPixels)
    return refuse("is larger than the limit of " + std::to_string(c_maxSide) + " a side and " +
                  std::to_string(c_maxPixels) + " in all");
  try {
    // Large storage another texture gave back, else fresh storage, advised
    // before the fill first touches it.
    pixels = detail::PixelPool::Take(count);
    if (pixels.capacity() < count) {
      pixels.reserve(count);
      detail::AdviseHugePages(pixels.data(), count * sizeof(Color32));
    }
    pixels.assign(count, fill);
  } catch (const std::bad_alloc&) {
    return refuse("cannot be allocated");
  }
  m_width = width;
  m_height = height;
  m_pixels.swap(pixels);
  detail::PixelPool::Give(std::move(pixels));
  MarkChanged();
  return true;
}

Texture::~Texture() { detail::PixelPool::Give(std::move(m_pixels)); }

void Texture::KeepClearRows() {
  m_clearRows.assign(size_t(m_height), 0);
  for (int y = 0; y < m_height; ++y) {
    const Color32* row = m_pixels.data() + size_t(y) * size_t(m_width);
    m_clearRows[size_t(y)] = std::all_of(row, row + m_width, [](const Color32& c) { return c.a == 0; });
  }
  m_clearRowsVersion = m_version;
}

namespace {
// Incremented before use, so the first version is 1 and 0 can mark an unused ring slot.
std::atomic<uint64_t> s_versions{0};

RectInt Union(const RectInt& a, const RectInt& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return RectInt(x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0);
}

int64_t Area(const RectInt& r) { return r.width > 0 && r.height > 0 ? int64_t(r.width) * r.height : 0; }
}  // namespace

// With every slot taken, two neighbouring changes become one: the pair whose
// union adds the least area to the newer of them, which is what a reader
// that had seen the older one is told too much. Strokes stamp along a path,
// so their stamps merge into their bounds, and one frame of many stamps
// still reads as where they went rather than as the whole texture.
void Texture::MarkChanged(const RectInt& region) {
  m_version = ++s_versions;
  if (m_changeCount == kRememberedChanges) {
    int best = 0;
    int64_t bestCost = INT64_MAX;
    for (int i = 0; i + 1 < m_changeCount; ++i) {
      const int64_t cost = Area(Union(m_changes[i].region, m_changes[i + 1].region)) - Area(m_changes[i + 1].region);
      if (cost < bestCost) best = i, bestCost = cost;
    }
    m_changes[best + 1] = {m_changes[best].first, m_changes[best + 1].version,
                           Union(m_changes[best].region, m_changes[best + 1].region)};
    std::copy(m_changes + best + 1, m_changes + m_changeCount, m_changes + best);
    --m_changeCount;
  }
  m_changes[m_changeCount++] = {m_version, m_version, region};
}

RectInt Texture::ChangedSince(uint64_t version) const {
  if (version >= m_version) return {};
  if (m_changeCount == 0 || version < m_changes[0].first) return RectInt(0, 0, m_width, m_height);
  RectInt changed;
  // Walk back from the newest change until `version` is reached.
  for (int k = m_changeCount - 1; k >= 0 && m_changes[k].version > version; --k)
    changed = Union(changed, m_changes[k].region);
  return changed;
}

void Texture::PixelsReached() const { detail::RetainedRecorder::PixelsReached(*this); }

Color32 Texture::Sample(Vector2 uv) const {
  if (m_pixels.empty()) return Color32(0, 0, 0, 0);
  BoundTexture t = detail::BindTexture(*this);
  return t.Sample(uv.x, uv.y);
}

}  // namespace Engine
