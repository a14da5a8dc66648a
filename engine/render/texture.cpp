#include "engine/render/texture.h"

#include "engine/render/detail/huge_pages.h"
#include "engine/render/detail/sampling.h"

namespace Engine {

void Texture::Allocate(int width, int height, Color32 fill) {
  m_width = width > 0 ? width : 0;
  m_height = height > 0 ? height : 0;
  const size_t count = size_t(m_width) * size_t(m_height);
  // Fresh storage, advised before the fill first touches it.
  std::vector<Color32> pixels;
  pixels.reserve(count);
  detail::AdviseHugePages(pixels.data(), count * sizeof(Color32));
  pixels.assign(count, fill);
  m_pixels.swap(pixels);
  MarkChanged();
}

Color32 Texture::Sample(Vector2 uv) const {
  if (m_pixels.empty()) return Color32(0, 0, 0, 0);
  BoundTexture t = detail::BindTexture(*this);
  return t.Sample(uv.x, uv.y);
}

}  // namespace Engine
