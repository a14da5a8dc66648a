#pragma once
// Per-pixel blending of 8-bit straight-alpha colours. Targets keep straight
// alpha, so "over" divides by the result's alpha: a stamp on a transparent
// canvas keeps its own colour (no darkening toward black, no fringe), and on
// an opaque target it reduces to the usual lerp.
#include <cstdint>

#include "engine/math/color.h"

namespace Engine::detail {

// x / 255 rounded, exact for x in [0, 65535].
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline void BlendOver(Color32& d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if (sa == 0) return;
  if (sa >= 255 || d.a == 0) {
    d = Color32(uint8_t(sr), uint8_t(sg), uint8_t(sb), uint8_t(sa > 255 ? 255 : sa));
    return;
  }
  uint32_t isa = 255 - sa;
  if (d.a == 255) {
    d.r = uint8_t(Div255(sr * sa + d.r * isa));
    d.g = uint8_t(Div255(sg * sa + d.g * isa));
    d.b = uint8_t(Div255(sb * sa + d.b * isa));
    return;
  }
  // Weights of source and destination in units of 1/65025.
  uint32_t ws = sa * 255, wd = uint32_t(d.a) * isa;
  uint32_t total = ws + wd;  // result alpha * 255
  float inv = 1.0f / float(total);
  d.r = uint8_t(float(sr * ws + d.r * wd) * inv + 0.5f);
  d.g = uint8_t(float(sg * ws + d.g * wd) * inv + 0.5f);
  d.b = uint8_t(float(sb * ws + d.b * wd) * inv + 0.5f);
  d.a = uint8_t(Div255(total));
}

// Float colour (0..1, unclamped) to an 8-bit channel value.
inline uint32_t ToByte(float v) {
  v = v * 255.0f + 0.5f;
  return v <= 0 ? 0u : (v >= 255 ? 255u : uint32_t(v));
}

// a * b / 255 for bytes.
inline uint32_t Mul8(uint32_t a, uint32_t b) { return Div255(a * b); }

}  // namespace Engine::detail
