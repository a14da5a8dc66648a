#pragma once
// ImageData: a plain 8-bit image in memory, what the codecs read and write.
// Rows run bottom-up (row 0 is the bottom row), as the engine's textures do;
// the codecs flip rows at the file boundary.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

struct ImageData {
  int width = 0;     // pixels
  int height = 0;    // pixels
  int channels = 0;  // 3 (RGB8) or 4 (RGBA8, straight alpha)
  std::vector<uint8_t> pixels;  // width * height * channels bytes, row 0 at the bottom

  bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  std::size_t RowBytes() const { return std::size_t(width) * std::size_t(channels); }
  uint8_t* Row(int y) { return pixels.data() + std::size_t(y) * RowBytes(); }
  const uint8_t* Row(int y) const { return pixels.data() + std::size_t(y) * RowBytes(); }
};

}  // namespace Engine
