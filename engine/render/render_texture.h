#pragma once
// RenderTexture: a texture the rasterizer draws into (RGBA8, optional depth
// buffer, point filter by default). One render target is active at a time:
// RenderTexture::Active(); none active means the screen.
#include <memory>

#include "engine/render/texture.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32, Default };  // both are 8-bit RGBA

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  ~RenderTexture() override;

  int Depth() const { return m_depthBits; }
  RenderTextureFormat Format() const { return m_format; }

  // Pixel memory exists from Create (implicitly on first use) to Release.
  bool Create();
  void Release();
  bool IsCreated() const { return HasPixels(); }
  // Contents become undefined; here: transparent black.
  void DiscardContents();
  // Changes the size; only while released (Create allocates it).
  void SetSize(int width, int height);

  static RenderTexture* Active();
  static void SetActive(RenderTexture* target);  // nullptr: the screen

  // Pooled temporaries (released textures are kept for reuse by size).
  static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(RenderTexture* texture);

 private:
  int m_depthBits;
  RenderTextureFormat m_format;
};

}  // namespace Engine
