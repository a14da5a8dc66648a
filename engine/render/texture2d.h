#pragma once
// Texture2D: a CPU-side image the game reads and writes (pixels, decoded
// files, read-backs of render targets). RGB24 textures keep alpha at 255.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace Engine {

enum class TextureFormat { RGBA32, RGB24, ARGB32 };  // ARGB32 is stored as RGBA32

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

  TextureFormat Format() const { return m_format; }
  bool HasMipmaps() const { return m_mipChain; }
  int MipmapCount() const;

  Color GetPixel(int x, int y) const;  // coordinates clamped (or wrapped) as the wrap mode says
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);  // outside the texture: ignored
  Color GetPixelBilinear(float u, float v) const;
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(std::span<const Color32> pixels);  // must hold Width()*Height() entries
  void Fill(Color32 c);

  // Copies `source` pixels of the active render target (RenderTexture::Active(),
  // or the screen when none is active) to (destX, destY) of this texture.
  // Parts of the rectangle outside either image are skipped.
  void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

  // Makes pixel changes visible to rendering. Sampling reads the pixels
  // directly, so this only marks the contents as changed.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

  // New size (and format): contents become transparent black (opaque black for RGB24).
  bool Reinitialize(int width, int height);
  bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);

  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
  // Decodes PNG or JPEG bytes and takes the file's size (and its RGB/RGBA
  // format). A file that does not decode leaves the texture unchanged,
  // logs "[Texture2D] LoadImage: <reason>" and returns false.
  bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);
  // The same without logging: the reason goes to `error`, so the caller can
  // write one line naming both its file and the problem.
  bool LoadImage(std::span<const uint8_t> bytes, std::string& error);
  // Reads a PNG or JPEG file and decodes it as above; on failure `error`
  // says why (unreadable, a folder, a damaged image...).
  bool LoadImageFile(const std::string& path, std::string& error);

 private:
  TextureFormat m_format;
  bool m_mipChain;
};

}  // namespace Engine
