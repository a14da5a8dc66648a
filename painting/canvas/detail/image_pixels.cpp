/*
 * Expands a decoded image to four bytes per pixel and uploads it to a texture.
 */
#include "painting/canvas/detail/image_pixels.h"

#include <vector>

#include "engine/image/rgba_pixels.h"
#include "engine/render/texture2d.h"

namespace FernHall::Games::Painting::detail {

void CopyImageInto(const Engine::ImageData& image, Engine::Texture2D& texture) {
  // The texture must match the image before the upload, because the buffer holds exactly width x
  // height pixels of the image.
  if (texture.Width() != image.width || texture.Height() != image.height)
    texture.Reinitialize(image.width, image.height);
  std::vector<Engine::Color32> pixels(size_t(image.width) * size_t(image.height));
  Engine::ExpandToRgba32(image, pixels.data());
  texture.SetPixels32(pixels);
  texture.Apply();
}

}  // namespace FernHall::Games::Painting::detail
