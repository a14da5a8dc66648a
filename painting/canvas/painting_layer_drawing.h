#pragma once
// PaintingLayerDrawing: the canvas child "Layer - Drawing", a flat quad that
// shows the canvas's render texture (the child's painting) unlit, with the
// previews of unfinished stamps drawn right over it (PaintingLayerPreview).
// Created and initialised by its canvas; owns the render texture, the quad
// and the quad's material for as long as it lives.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {
class CommandBuffer;
class Material;
class MeshFilter;
class MeshRenderer;
class RenderTexture;
class SortingGroup;
}  // namespace Engine

namespace FernHall::Games::Painting {

class PaintingLayerPreview;

class PaintingLayerDrawing : public Engine::Component {
 public:
  ~PaintingLayerDrawing() override;
  // meshSize in world units, rtSize in pixels. A shader that cannot be found
  // falls back to "Unlit/Texture" (opaque background) or "Unlit/Transparent".
  void Init(Engine::Vector2 meshSize, Engine::Vector2Int rtSize, Engine::Color defaultBGColor, std::string shader);
  // Resizes an existing layer; keeps the render texture when its size is unchanged.
  void UpdateSize(Engine::Vector2 meshSize, Engine::Vector2Int rtSize, Engine::Color defaultBGColor);

  Engine::RenderTexture* renderTexture() const { return m_renderTexture.get(); }
  // The world rectangle where drawing the layer may show any of these
  // texels of its render texture: their place on the quad, grown by what the
  // texture's filter reads around a pixel (and across the texture where its
  // wrap mode reads the far edge). The whole quad when the layer is turned
  // or its texture tiled; empty without a texture or texels.
  Engine::Rect WorldRectOfTexels(const Engine::RectInt& texels) const;
  // The buffer whose draws show over the painting for the current frame
  // only; none before Init and while the layer is not drawn.
  Engine::CommandBuffer* previewCommandBuffer() const;
  void SetSortingOrder(int order);
  const std::string& shaderName() const { return m_shaderName; }
  Engine::Material* material() const { return m_material.get(); }

 private:
  void CreateMaterial(Engine::Color defaultBGColor);
  void ResetPlacement();

  std::unique_ptr<Engine::RenderTexture> m_renderTexture;
  Engine::Ref<Engine::SortingGroup> m_sortingGroup;
  std::string m_shaderName;
  Engine::Ref<Engine::MeshFilter> m_meshFilter;
  Engine::Ref<Engine::MeshRenderer> m_meshRenderer;
  Engine::Ref<PaintingLayerPreview> m_preview;
  std::unique_ptr<Engine::Material> m_material;  // the quad's material, owned
};

}  // namespace FernHall::Games::Painting
