/*
 * Builds the BoundTexture views that shaders read and samples single colours from them. Binding
 * copies the pixel pointer, size, filter and wrap mode, or falls back to a static one-texel image
 * when the texture has no pixels. Sampling scales a coordinate to texels, then wraps each integer
 * index before it addresses the pixels. A view does not own its pixels, so they must outlive it.
 */
#include "engine/render/detail/sampling.h"

#include <algorithm>
#include <cstring>


namespace Engine {

namespace {
const Color32 kWhite[1] = {Color32(255, 255, 255, 255)};
const Color32 kBlack[1] = {Color32(0, 0, 0, 255)};
const Color32 kClear[1] = {Color32(0, 0, 0, 0)};
const Color32 kGray[1] = {Color32(128, 128, 128, 255)};
}  // namespace

namespace detail {

BoundTexture BindTexture(const Texture& texture) {
  BoundTexture t;
  if (!texture.HasPixels()) return DefaultTexture("clear");
  t.pixels = texture.PixelData();
  t.width = texture.Width();
  t.height = texture.Height();
  t.filter = texture.GetFilterMode();
  t.wrap = texture.GetWrapMode();
  t.assigned = true;
  t.source = &texture;
  t.sourceVersion = texture.ContentVersion();
  t.clearRows = texture.ClearRows();
  // Small textures (a stretched white panel, a 1x1 colour) are checked for a
  // single colour; larger ones are not worth the read on every draw.
  constexpr int kUniformCheck = 256;
  const size_t count = size_t(t.width) * size_t(t.height);
  if (count <= kUniformCheck) {
    t.uniform = std::all_of(t.pixels, t.pixels + count, [&](const Color32& c) { return c == t.pixels[0]; });
    if (t.uniform) t.uniformColor = t.pixels[0];
  }
  return t;
}

BoundTexture DefaultTexture(const char* name) {
  BoundTexture t;
  t.pixels = kWhite;
  // A name that matches none of these keeps white.
  if (std::strcmp(name, "black") == 0) t.pixels = kBlack;
  else if (std::strcmp(name, "clear") == 0) t.pixels = kClear;
  else if (std::strcmp(name, "gray") == 0 || std::strcmp(name, "grey") == 0) t.pixels = kGray;
  // With size 1 and Clamp, every coordinate lands on texel 0.
  t.width = t.height = 1;
  t.filter = FilterMode::Point;
  t.wrap = TextureWrapMode::Clamp;
  t.uniform = true;
  t.uniformColor = t.pixels[0];
  return t;
}

}  // namespace detail

Color32 BoundTexture::SamplePoint(float u, float v) const {
  // For u = 1.25 and width 4 the index is 5: Repeat gives 1, Clamp 3, Mirror 2.
  int x = detail::WrapCoord(detail::TexelIndex(u, width), width, wrap);
  int y = detail::WrapCoord(detail::TexelIndex(v, height), height, wrap);
  return pixels[size_t(y) * size_t(width) + size_t(x)];
}

Color32 BoundTexture::SampleBilinear(float u, float v) const {
  // Texel centres sit at (i + 0.5) / size; weights in 1/256 steps.
  float fx = u * float(width) - 0.5f, fy = v * float(height) - 0.5f;
  // Written negated so that NaN, which fails both comparisons, also becomes 0; converting it to
  // int below would be undefined.
  if (!(fx > -1e7f && fx < 1e7f)) fx = 0;
  if (!(fy > -1e7f && fy < 1e7f)) fy = 0;
  // Floor, not truncation, keeps weights non-negative: fx = -0.25 gives texel -1 and weight 192.
  float flx = std::floor(fx), fly = std::floor(fy);
  int x0 = int(flx), y0 = int(fly);
  uint32_t wx = uint32_t((fx - flx) * 256.0f), wy = uint32_t((fy - fly) * 256.0f);
  // Each neighbour wraps on its own: at x0 = 3 of width 4, Repeat blends columns 3 and 0, Clamp 3
  // and 3.
  int xa = detail::WrapCoord(x0, width, wrap), xb = detail::WrapCoord(x0 + 1, width, wrap);
  int ya = detail::WrapCoord(y0, height, wrap), yb = detail::WrapCoord(y0 + 1, height, wrap);
  const Color32 &p00 = pixels[size_t(ya) * width + xa], &p10 = pixels[size_t(ya) * width + xb];
  const Color32 &p01 = pixels[size_t(yb) * width + xa], &p11 = pixels[size_t(yb) * width + xb];
  auto mix = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return uint8_t(detail::Lerp8(detail::Lerp8(a, b, wx), detail::Lerp8(c, d, wx), wy));
  };
  return Color32(mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
                 mix(p00.a, p10.a, p01.a, p11.a));
}

Color32 BoundTexture::Sample(float u, float v) const {
  return filter == FilterMode::Point ? SamplePoint(u, v) : SampleBilinear(u, v);
}

}  // namespace Engine
