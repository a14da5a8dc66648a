/*
 * Gives draw targets their pixel memory on demand and keeps a pool of temporary ones for reuse. A
 * target starts with a size but no pixels: Create allocates them, Release frees them, and the size
 * can change only while there are none. The active target and the pool are shared by the whole
 * program, and one reset hook empties both.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/app.h"
#include "engine/render/detail/fill.h"

namespace Engine {

namespace {
Ref<RenderTexture> s_active;

struct TemporaryEntry {
  // Held by pointer so that textures already handed out keep their address when the pool grows.
  std::unique_ptr<RenderTexture> texture;
  bool inUse = false;
};
std::vector<TemporaryEntry>& Temporaries() {
  static std::vector<TemporaryEntry> pool;
  return pool;
}
void RegisterReset() {
  App::AddResetHook("render.temporaries", [] {
    s_active.Reset();
    Temporaries().clear();
  });
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : m_depthBits(depthBits), m_format(format) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_filterMode = FilterMode::Point;
  m_wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
  // Existing pixels are left as they are, so calling this before each use loses nothing drawn
  // earlier.
  if (HasPixels()) return true;
  if (m_width <= 0 || m_height <= 0) return false;
  return Allocate(m_width, m_height, Color32(0, 0, 0, 0));
}

void RenderTexture::Release() {
  m_pixels.clear();
  m_pixels.shrink_to_fit();
  MarkChanged();
}

void RenderTexture::DiscardContents() {
  if (!Create()) return;
  detail::FillPixels(m_pixels.data(), m_pixels.size(), Color32(0, 0, 0, 0));
  MarkChanged();
}

void RenderTexture::SetSize(int width, int height) {
  if (HasPixels()) return;
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
}

RenderTexture* RenderTexture::Active() { return s_active.Get(); }

void RenderTexture::SetActive(RenderTexture* target) {
  RegisterReset();
  if (target) target->Create();
  s_active = target;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
  RegisterReset();
  // Width, height and depth must match exactly: a free 256 x 256 entry does not serve a 128 x 128
  // request. A reused texture still holds its old pixels.
  for (auto& e : Temporaries())
    if (!e.inUse && e.texture->Width() == width && e.texture->Height() == height && e.texture->Depth() == depthBits) {
      e.inUse = true;
      e.texture->Create();
      return e.texture.get();
    }
  Temporaries().push_back({std::make_unique<RenderTexture>(width, height, depthBits), true});
  Temporaries().back().texture->Create();
  return Temporaries().back().texture.get();
}

// Only marks the entry free; its pixels stay allocated. A null pointer or a texture from outside
// the pool matches no entry.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  for (auto& e : Temporaries())
    if (e.texture.get() == texture) e.inUse = false;
}

}  // namespace Engine
