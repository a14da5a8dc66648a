/*
 * Makes the canvas render textures from float sizes, rounded up to whole pixels.
 * CreateRenderTexture is the single place where one is made, and the other two methods go through
 * it, so format and filter stay alike.
 */
#include "painting/canvas/painting_texture_util.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace FernHall::Games::Painting::Utils {

std::unique_ptr<Engine::RenderTexture> PaintingTextureUtil::CreateRenderTexture(float width, float height) {
  auto rt = std::make_unique<Engine::RenderTexture>(static_cast<int>(std::ceil(width)),
                                                    static_cast<int>(std::ceil(height)), 0,
                                                    Engine::RenderTextureFormat::ARGB32);
  rt->SetFilterMode(Engine::FilterMode::Point);
  rt->Create();
  return rt;
}

std::unique_ptr<Engine::RenderTexture> PaintingTextureUtil::SetupRenderTextureOnMaterial(Engine::Material* material,
                                                                                        float width, float height) {
  auto rt = CreateRenderTexture(width, height);
  // The material gets a bare pointer, so the returned owner has to outlive the material's use of
  // it.
  if (material) material->SetMainTexture(rt.get());
  return rt;
}

std::unique_ptr<Engine::RenderTexture> PaintingTextureUtil::UpdateRenderTextureSize(
    std::unique_ptr<Engine::RenderTexture> renderTexture, float width, float height) {
  // Compares rounded sizes: a width of 100.2 matches a texture 101 wide and keeps it. A null
  // texture falls through to creation.
  if (renderTexture && renderTexture->Width() == static_cast<int>(std::ceil(width)) &&
      renderTexture->Height() == static_cast<int>(std::ceil(height)))
    return renderTexture;
  if (renderTexture) renderTexture->Release();
  return CreateRenderTexture(width, height);
}

}  // namespace FernHall::Games::Painting::Utils
