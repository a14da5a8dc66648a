#pragma once
// Texel addressing and filtering shared by BoundTexture and the shaders' hot
// loops. Coordinates are texture coordinates (0..1 across the texture).
#include <cmath>
#include <cstdint>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace Engine::detail {

// Maps an integer texel coordinate into [0, size) by the wrap mode.
inline int WrapCoord(int i, int size, TextureWrapMode wrap) {
  switch (wrap) {
    case TextureWrapMode::Clamp:
      return i < 0 ? 0 : (i >= size ? size - 1 : i);
    case TextureWrapMode::Repeat: {
      int m = i % size;
      return m < 0 ? m + size : m;
    }
    case TextureWrapMode::Mirror: {
      int period = 2 * size;
      int m = i % period;
      if (m < 0) m += period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::MirrorOnce: {
      int m = i < 0 ? -i - 1 : i;
      return m >= size ? size - 1 : m;
    }
  }
  return 0;
}

// Texture coordinate to a texel index, guarding against NaN and huge values.
inline int TexelIndex(float t, int size) {
  float f = std::floor(t * float(size));
  if (!(f > -1e8f)) return 0;  // NaN or far negative
  if (f > 1e8f) return int(1e8f);
  return int(f);
}

BoundTexture BindTexture(const Texture& texture);
BoundTexture DefaultTexture(const char* name);  // "white", "black", "clear", "gray"

// 8-bit lerp of two texels by a weight in 0..256.
inline uint32_t Lerp8(uint32_t a, uint32_t b, uint32_t w) { return (a * (256 - w) + b * w) >> 8; }

}  // namespace Engine::detail
