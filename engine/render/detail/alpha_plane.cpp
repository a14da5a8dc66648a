#include "engine/render/detail/alpha_plane.h"

#include "engine/render/detail/huge_pages.h"

#include <array>
#include <memory>

namespace Engine::detail {

namespace {

struct Plane {
  int64_t id = -1;  // the texture's instance id, which no other texture reuses
  uint64_t version = 0;
  const Color32* pixels = nullptr;
  int width = 0, height = 0;
  std::unique_ptr<uint8_t[]> alpha;
  uint64_t lastUse = 0;
};

// A few masks are in use at a time (one per canvas being painted).
constexpr size_t kPlanes = 4;
std::array<Plane, kPlanes> s_planes;
uint64_t s_clock = 0;

__attribute__((target_clones("avx2", "default"))) void ExtractAlpha(uint8_t* out, const Color32* in, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = in[i].a;
}

}  // namespace

const uint8_t* AlphaPlane(const Texture& texture) {
  if (!texture.HasPixels()) return nullptr;
  ++s_clock;
  for (Plane& p : s_planes)
    if (p.id == texture.InstanceId() && p.version == texture.ContentVersion() && p.pixels == texture.PixelData() &&
        p.width == texture.Width() && p.height == texture.Height()) {
      p.lastUse = s_clock;
      return p.alpha.get();
    }
  // Rebuild this texture's plane, or replace the one used longest ago.
  Plane* slot = &s_planes[0];
  for (Plane& p : s_planes) {
    if (p.id == texture.InstanceId()) {
      slot = &p;
      break;
    }
    if (p.lastUse < slot->lastUse) slot = &p;
  }
  size_t n = size_t(texture.Width()) * size_t(texture.Height());
  if (!slot->alpha || size_t(slot->width) * size_t(slot->height) != n) {
    slot->alpha.reset(new uint8_t[n]);
    AdviseHugePages(slot->alpha.get(), n);
  }
  ExtractAlpha(slot->alpha.get(), texture.PixelData(), n);
  slot->id = texture.InstanceId();
  slot->version = texture.ContentVersion();
  slot->pixels = texture.PixelData();
  slot->width = texture.Width();
  slot->height = texture.Height();
  slot->lastUse = s_clock;
  return slot->alpha.get();
}

}  // namespace Engine::detail
