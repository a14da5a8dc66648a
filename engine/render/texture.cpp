#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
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

namespace {
std::atomic<uint64_t> s_versions{0};

RectInt Union(const RectInt& a, const RectInt& b) {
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
