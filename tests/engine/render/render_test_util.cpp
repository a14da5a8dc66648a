/*
 * Fills textures with repeatable noise and dumps textures to PNG files, both by working directly
 * on the pixel array.
 */
#include "tests/engine/render/render_test_util.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/random.h"
#include "engine/image/png_codec.h"

namespace RenderTest {

// Reseeds the engine's shared generator, so Random calls made afterwards continue from this seed's
// sequence.
void FillWithNoise(Engine::Texture2D& texture, int seed) {
  Engine::Random::InitState(seed);
  Engine::Color32* p = texture.PixelData();
  for (int i = 0, n = texture.Width() * texture.Height(); i < n; ++i)
    p[i] = Engine::Color32(uint8_t(Engine::Random::Range(0, 256)), uint8_t(Engine::Random::Range(0, 256)),
                           uint8_t(Engine::Random::Range(0, 256)), uint8_t(Engine::Random::Range(0, 256)));
  // Writes through PixelData go unnoticed until Apply; without it a retained frame could keep
  // showing the old texels.
  texture.Apply();
}

void SavePng(const Engine::Texture& texture, const std::string& name) {
  // Only when asked: MARROWFEN_RENDER_DUMP=<folder>.
  const char* dir = std::getenv("MARROWFEN_RENDER_DUMP");
  if (!dir) return;
  Engine::ImageData img;
  img.width = texture.Width();
  img.height = texture.Height();
  img.channels = 4;
  // Four bytes per pixel, rows in memory order; widening to size_t first keeps the product out of
  // int. A 256 x 192 texture copies 196608 bytes.
  img.pixels.assign(reinterpret_cast<const uint8_t*>(texture.PixelData()),
                    reinterpret_cast<const uint8_t*>(texture.PixelData()) + size_t(img.width) * img.height * 4);
  auto bytes = Engine::PngCodec::Encode(img);
  std::filesystem::create_directories(dir);
  // Binary mode stops newline translation from corrupting the PNG, and the temporary stream closes
  // the file when the statement ends.
  std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace RenderTest
