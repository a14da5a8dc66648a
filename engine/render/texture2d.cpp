/*
 * Keeps a readable image in CPU memory and moves pixels between it, single-pixel calls, whole
 * arrays, the active render target and PNG or JPEG bytes. Storage comes from the base class's
 * Allocate, which clears it and marks the texture changed; the direct writers, from SetPixel to
 * ReadPixels, leave the version alone, so Apply has to follow them before caches of derived data
 * notice. Each path that stores pixels keeps alpha at 255 for RGB24, which lets the PNG encoder
 * drop that channel.
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "engine/image/image.h"
#include "engine/render/detail/fill.h"
#include "engine/render/detail/sampling.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Texture2D"};

namespace Engine {

namespace {
Color32 ClearFor(TextureFormat f) { return f == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0); }
}  // namespace

// ARGB32 is folded into RGBA32 here and in Reinitialize, so m_format never holds it and later code
// tests for RGB24 alone. A refused size still constructs an object, just an empty one.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : m_format(format == TextureFormat::ARGB32 ? TextureFormat::RGBA32 : format), m_mipChain(mipChain) {
  Allocate(width, height, ClearFor(m_format));
}

// Counts halvings of the longer side down to 1: 256 x 64 gives 9 levels, and 5 x 3 gives 3 (5, 2,
// 1). The number is only computed; no smaller images are stored.
int Texture2D::MipmapCount() const {
  if (!m_mipChain) return 1;
  int levels = 1;
  for (int size = std::max(m_width, m_height); size > 1; size /= 2) ++levels;
  return levels;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  // An empty texture has no valid index to wrap to, so it reads as transparent black.
  if (m_pixels.empty()) return Color32(0, 0, 0, 0);
  x = detail::WrapCoord(x, m_width, m_wrapMode);
  y = detail::WrapCoord(y, m_height, m_wrapMode);
  return m_pixels[size_t(y) * m_width + x];
}

Color Texture2D::GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Unlike reads, writes are not wrapped: a coordinate past the edge must not land on the opposite
  // side.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  Color32 p(c);
  if (m_format == TextureFormat::RGB24) p.a = 255;
  m_pixels[size_t(y) * m_width + x] = p;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (m_pixels.empty()) return Color::clear();
  return Color(detail::BindTexture(*this).SampleBilinear(u, v));
}

std::vector<Color32> Texture2D::GetPixels32() const { return m_pixels; }

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
  // The sizes must match exactly, since the copy below trusts the source's length and would
  // otherwise run past the storage or leave old pixels behind.
  MFN_ERR_FAIL_COND(pixels.size() != m_pixels.size(), kLog,
                    "SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a " + std::to_string(m_width) +
                        "x" + std::to_string(m_height) + " texture");
  std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
  if (m_format == TextureFormat::RGB24)
    for (auto& p : m_pixels) p.a = 255;
}

void Texture2D::Fill(Color32 c) {
  if (m_format == TextureFormat::RGB24) c.a = 255;
  detail::FillPixels(m_pixels.data(), m_pixels.size(), c);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool) {
  const RenderTexture& from = Graphics::ActiveTarget();
  // The origin rounds down while the size rounds to nearest, so x = 2.7 with width 3.6 reads 4
  // columns starting at 2.
  int sx = int(std::floor(source.x)), sy = int(std::floor(source.y));
  int w = int(std::lround(source.width)), h = int(std::lround(source.height));
  // Clip the copy to both images.
  int x0 = std::max({0, sx, sx + (0 - destX)}), y0 = std::max({0, sy, sy + (0 - destY)});
  // All bounds are in source coordinates; a destination limit is shifted by sx - destX. With sx =
  // 10 and destX = -3, x0 becomes 13, and the row pointer below lands on column -3 + (13 - 10) =
  // 0.
  int x1 = std::min({sx + w, from.Width(), sx + (m_width - destX)});
  int y1 = std::min({sy + h, from.Height(), sy + (m_height - destY)});
  if (x0 >= x1 || y0 >= y1 || !from.HasPixels()) return;
  for (int y = y0; y < y1; ++y) {
    // Row() first draws a frame still being recorded into the source, so the copy sees finished
    // pixels.
    const Color32* src = from.Row(y) + x0;
    Color32* dst = Row(destY + (y - sy)) + destX + (x0 - sx);
    std::copy(src, src + (x1 - x0), dst);
    if (m_format == TextureFormat::RGB24)
      for (int i = 0; i < x1 - x0; ++i) dst[i].a = 255;
  }
}

void Texture2D::Apply(bool, bool) { MarkChanged(); }

bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, m_format, m_mipChain); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  // A non-positive size is rejected before anything changes, so the old contents survive. False
  // from Allocate below is different: by then the format is replaced and the texture is empty.
  MFN_ERR_FAIL_COND_V(width <= 0 || height <= 0, false, kLog,
                      "Reinitialize: invalid size " + std::to_string(width) + "x" + std::to_string(height));
  m_format = format == TextureFormat::ARGB32 ? TextureFormat::RGBA32 : format;
  m_mipChain = mipChain;
  return Allocate(width, height, ClearFor(m_format));
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  ImageData image;
  image.width = m_width;
  image.height = m_height;
  image.channels = m_format == TextureFormat::RGB24 ? 3 : 4;
  image.pixels.resize(image.RowBytes() * size_t(m_height));
  // Four channels match the layout of Color32 and copy as one block; RGB24 is packed to three
  // bytes a pixel.
  if (image.channels == 4) {
    std::memcpy(image.pixels.data(), m_pixels.data(), image.pixels.size());
  } else {
    uint8_t* out = image.pixels.data();
    for (const Color32& p : m_pixels) *out++ = p.r, *out++ = p.g, *out++ = p.b;
  }
  return PngCodec::Encode(image);
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
  ImageData image;
  image.width = m_width;
  image.height = m_height;
  // Four channels are handed over whatever the format, so the pixels need no repacking.
  image.channels = 4;
  image.pixels.resize(image.RowBytes() * size_t(m_height));
  std::memcpy(image.pixels.data(), m_pixels.data(), image.pixels.size());
  return JpegCodec::Encode(image, quality);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool) {
  std::string error;
  if (LoadImage(bytes, error)) return true;
  kLog.Error("LoadImage: " + error);
  return false;
}

bool Texture2D::LoadImageFile(const std::string& path, std::string& error) {
  auto bytes = Files::ReadBytes(path, &error);
  return bytes && LoadImage(*bytes, error);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, std::string& error) {
  ImageData image;
  // Decoding goes into a separate image, so damaged bytes fail before the format or pixels are
  // touched.
  if (!ImageDecoder::Decode(bytes, image, error)) return false;
  m_format = image.channels == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32;
  // Past this point the old picture is gone: a size Allocate refuses leaves the texture empty,
  // with the reason in `error`.
  if (!Allocate(image.width, image.height, ClearFor(m_format))) {
    error = "its " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels cannot be held";
    return false;
  }
  if (image.channels == 4) {
    std::memcpy(m_pixels.data(), image.pixels.data(), image.pixels.size());
  } else {
    const uint8_t* in = image.pixels.data();
    for (Color32& p : m_pixels) p = Color32(in[0], in[1], in[2], 255), in += 3;
  }
  return true;
}

}  // namespace Engine
