#pragma once
// PaintingTextureUtil: creates and resizes the canvas render textures (8-bit
// RGBA, no depth buffer, point filtering). The caller owns what it returns.
#include <memory>

namespace Engine {
class Material;
class RenderTexture;
}  // namespace Engine

namespace FernHall::Games::Painting::Utils {

class PaintingTextureUtil {
 public:
  // ceil(width) x ceil(height) pixels.
  static std::unique_ptr<Engine::RenderTexture> CreateRenderTexture(float width, float height);
  // A new render texture made the material's main texture.
  static std::unique_ptr<Engine::RenderTexture> SetupRenderTextureOnMaterial(Engine::Material* material,
                                                                            float width, float height);
  // `renderTexture` itself when it already has that size; otherwise its
  // pixel memory is released and a new texture is returned in its place.
  static std::unique_ptr<Engine::RenderTexture> UpdateRenderTextureSize(
      std::unique_ptr<Engine::RenderTexture> renderTexture, float width, float height);
};

}  // namespace FernHall::Games::Painting::Utils
