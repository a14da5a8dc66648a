// Saved canvases: the bytes of a Store PNG go the way the canvas reads them
// back, decoded and copied into the texture the drawing is restored from.
#include <cstdlib>
#include <span>

#include "engine/image/image.h"
#include "engine/render/texture2d.h"
#include "painting/canvas/detail/image_pixels.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine::ImageData image;
  std::string error;
  if (!Engine::ImageDecoder::Decode(std::span<const uint8_t>(data, size), image, error)) return 0;
  Engine::Texture2D texture(4, 4, Engine::TextureFormat::RGBA32, false);
  FernHall::Games::Painting::detail::CopyImageInto(image, texture);
  if (texture.Width() != image.width || texture.Height() != image.height) std::abort();
  return 0;
}
