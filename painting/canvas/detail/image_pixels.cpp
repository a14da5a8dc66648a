#include "painting/canvas/detail/image_pixels.h"

#include <vector>

#include "engine/render/texture2d.h"

namespace FernHall::Games::Painting::detail {

void CopyImageInto(const Engine::ImageData& image, Engine::Texture2D& texture) {
  if (texture.Width() != image.width || texture.Height() != image.height)
    texture.Reinitialize(image.width, image.height);
  std::vector<Engine::Color32> pixels(size_t(image.width) * size_t(image.height));
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = image.pixels.data() + i * size_t(image.channels);
    pixels[i] = {p[0], p[1], p[2], image.channels == 4 ? p[3] : uint8_t(255)};
  }
  texture.SetPixels32(pixels);
  texture.Apply();
}

}  // namespace FernHall::Games::Painting::detail
