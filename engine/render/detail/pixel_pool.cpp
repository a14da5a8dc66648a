#include "engine/render/detail/pixel_pool.h"

#include <deque>
#include <mutex>

namespace Engine::detail::PixelPool {
namespace {
// Worth keeping from a quarter of a 1024 x 768 screen up; a handful, the
// screen's layers and grabs, bounded in all.
constexpr size_t kSmallest = 256 * 768;
constexpr size_t kMostKept = 4;
constexpr size_t kMostPixels = size_t(2732) * 2048 * 2;

struct Pool {
  std::mutex mutex;
  std::deque<std::vector<Color32>> kept;  // oldest first
  size_t pixels = 0;
};
// Never destroyed: textures freed while the program exits still give back.
Pool& P() {
  static Pool* pool = new Pool;
  return *pool;
}
}  // namespace

std::vector<Color32> Take(size_t count) {
  if (count < kSmallest) return {};
  Pool& p = P();
  std::lock_guard lock(p.mutex);
  // The closest fit that wastes at most a quarter of its room.
  auto best = p.kept.end();
  for (auto it = p.kept.begin(); it != p.kept.end(); ++it)
    if (it->capacity() >= count && it->capacity() - count <= it->capacity() / 4 &&
        (best == p.kept.end() || it->capacity() < best->capacity()))
      best = it;
  if (best == p.kept.end()) return {};
  std::vector<Color32> pixels = std::move(*best);
  p.kept.erase(best);
  p.pixels -= pixels.capacity();
  pixels.clear();
  return pixels;
}

void Give(std::vector<Color32>&& pixels) {
  std::vector<Color32> given = std::move(pixels);
  if (given.capacity() < kSmallest || given.capacity() > kMostPixels) return;
  Pool& p = P();
  std::vector<std::vector<Color32>> dropped;  // freed after the lock is let go
  std::lock_guard lock(p.mutex);
  while (!p.kept.empty() && (p.kept.size() >= kMostKept || p.pixels + given.capacity() > kMostPixels)) {
    p.pixels -= p.kept.front().capacity();
    dropped.push_back(std::move(p.kept.front()));
    p.kept.pop_front();
  }
  p.pixels += given.capacity();
  p.kept.push_back(std::move(given));
}

size_t KeptPixels() {
  Pool& p = P();
  std::lock_guard lock(p.mutex);
  return p.pixels;
}

}  // namespace Engine::detail::PixelPool
