/*
 * Builds and maintains the quad that shows a canvas's painting: a mesh sized in world units and a
 * material whose main texture is a render texture sized in pixels. Init finds or adds the
 * components on its own object, then makes the material before the texture that is bound to it.
 * UpdateSize later changes the sizes in place. Both end by resetting the local transform, because
 * the mesh alone carries the size. WorldRectOfTexels maps the other way, from pixels of the
 * texture to the world area that can show them.
 */
#include "painting/canvas/painting_layer_drawing.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_group.h"
#include "painting/canvas/detail/layer_shader.h"
#include "painting/canvas/painting_layer_preview.h"
#include "painting/canvas/painting_mesh_util.h"
#include "painting/canvas/painting_texture_util.h"

namespace FernHall::Games::Painting {

using Utils::PaintingMeshUtil;
using Utils::PaintingTextureUtil;

PaintingLayerDrawing::~PaintingLayerDrawing() {
  // Released explicitly before the owning pointer deletes it, as Init does before it replaces a
  // texture.
  if (m_renderTexture) m_renderTexture->Release();
}

void PaintingLayerDrawing::Init(Engine::Vector2 meshSize, Engine::Vector2Int rtSize, Engine::Color defaultBGColor,
                                std::string shader) {
  // Stored first because CreateMaterial looks the shader up through this member, also when
  // UpdateSize calls it later.
  m_shaderName = std::move(shader);
  auto* go = GetGameObject();
  // Each component is looked up before one is added, here and below, so a second Init reuses what
  // the object already has.
  m_meshFilter = go->GetComponent<Engine::MeshFilter>();
  if (!m_meshFilter) m_meshFilter = go->AddComponent<Engine::MeshFilter>();

  m_sortingGroup = go->GetComponent<Engine::SortingGroup>();
  if (!m_sortingGroup) m_sortingGroup = go->AddComponent<Engine::SortingGroup>();
  m_sortingGroup->SetSortingOrder(1);

  m_meshFilter->SetMesh(PaintingMeshUtil::CreatePlaneMesh(meshSize));

  m_meshRenderer = go->GetComponent<Engine::MeshRenderer>();
  if (!m_meshRenderer) m_meshRenderer = go->AddComponent<Engine::MeshRenderer>();
  m_meshRenderer->castShadows = false;
  m_meshRenderer->receiveShadows = false;
  m_meshRenderer->useLightProbes = false;
  m_meshRenderer->useReflectionProbes = false;
  m_preview = go->GetComponent<PaintingLayerPreview>();
  if (!m_preview) m_preview = go->AddComponent<PaintingLayerPreview>();

  // The engine always runs in play mode, so the layer always gets its
  // material and render texture.
  CreateMaterial(defaultBGColor);
  if (m_renderTexture) m_renderTexture->Release();
  // Needs the material from CreateMaterial, since the new texture is bound to it here.
  m_renderTexture = PaintingTextureUtil::SetupRenderTextureOnMaterial(m_material.get(), float(rtSize.x), float(rtSize.y));
  ResetPlacement();
}

void PaintingLayerDrawing::UpdateSize(Engine::Vector2 meshSize, Engine::Vector2Int rtSize, Engine::Color defaultBGColor) {
  if (!m_renderTexture)
    m_renderTexture = PaintingTextureUtil::CreateRenderTexture(float(rtSize.x), float(rtSize.y));
  else
    m_renderTexture =
        PaintingTextureUtil::UpdateRenderTextureSize(std::move(m_renderTexture), float(rtSize.x), float(rtSize.y));
  if (!m_material) CreateMaterial(defaultBGColor);
  // Bound again on every call because the texture above may be a new object. The material can
  // still be null, as CreateMaterial makes none without a renderer.
  if (m_material && m_renderTexture) m_material->SetMainTexture(m_renderTexture.get());
  if (m_meshFilter) {
    if (m_meshFilter->SharedMesh())
      PaintingMeshUtil::ChangeMeshSize(m_meshFilter->SharedMesh(), meshSize.x, meshSize.y);
    else
      m_meshFilter->SetMesh(PaintingMeshUtil::CreatePlaneMesh(meshSize));
  }
  ResetPlacement();
}

// A layer that is not drawn takes no previews (nothing would empty them).
Engine::CommandBuffer* PaintingLayerDrawing::previewCommandBuffer() const {
  auto* preview = m_preview.Get();
  return preview && preview->IsActiveAndEnabled() ? preview->commandBuffer() : nullptr;
}

Engine::Rect PaintingLayerDrawing::WorldRectOfTexels(const Engine::RectInt& texels) const {
  const Engine::RenderTexture* rt = m_renderTexture.get();
  const Engine::MeshRenderer* quad = m_meshRenderer.Get();
  if (!rt || !quad || !m_material || texels.width <= 0 || texels.height <= 0) return {};
  const Engine::Bounds bounds = quad->GetBounds();
  const Engine::Rect whole(bounds.min().x, bounds.min().y, bounds.size().x, bounds.size().y);
  // The quad's texture coordinates run from 0 at its lower left to 1 at its
  // upper right, so a texel maps to the quad in proportion, unless turned or tiled.
  const bool plain = GetTransform()->Rotation() == Engine::Quaternion::identity() &&
                     m_material->GetTextureScale("_MainTex") == Engine::Vector2(1, 1) &&
                     m_material->GetTextureOffset("_MainTex") == Engine::Vector2(0, 0);
  if (!plain) return whole;
  // A pixel reads the texel under its centre, or bilinearly the four around it.
  const float reach = rt->GetFilterMode() == Engine::FilterMode::Point ? 0.5f : 1.0f;
  const bool wraps = rt->GetWrapMode() != Engine::TextureWrapMode::Clamp;
  const float w = float(rt->Width()), h = float(rt->Height());
  float x0 = float(texels.x) - reach, x1 = float(texels.xMax()) + reach;
  float y0 = float(texels.y) - reach, y1 = float(texels.yMax()) + reach;
  // A read past one edge lands at the far side, and one rectangle cannot hold two separate strips,
  // so the axis widens to the full texture. On a texture 100 wide, texel column 0 with a reach of
  // 1 gives x0 = -1, so x runs from 0 to 100.
  if (wraps && (x0 < 0 || x1 > w)) x0 = 0, x1 = w;
  if (wraps && (y0 < 0 || y1 > h)) y0 = 0, y1 = h;
  x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f), x1 = std::min(x1, w), y1 = std::min(y1, h);
  // With point filtering on a texture 100 wide, texels 10 to 30 grow to 9.5 to 30.5. On a quad
  // that starts at world x = -50 and is 200 wide, they cover -31 to 11.
  return Engine::Rect::MinMaxRect(whole.x + whole.width * x0 / w, whole.y + whole.height * y0 / h,
                                  whole.x + whole.width * x1 / w, whole.y + whole.height * y1 / h);
}

void PaintingLayerDrawing::SetSortingOrder(int order) {
  if (m_sortingGroup) m_sortingGroup->SetSortingOrder(order);
}

void PaintingLayerDrawing::CreateMaterial(Engine::Color defaultBGColor) {
  if (!m_meshRenderer) return;
  detail::EnsureLayerShader();
  Engine::Shader* shader = Engine::Shader::Find(m_shaderName);
  // Only an alpha of exactly 1 counts as opaque; 0.99 already selects the transparent shader.
  if (!shader) shader = Engine::Shader::Find(defaultBGColor.a == 1.0f ? "Unlit/Texture" : "Unlit/Transparent");
  m_material = std::make_unique<Engine::Material>(shader);
  m_material->SetName("PaintingLayerDrawing");
  m_meshRenderer->SetEnabled(true);
  // The renderer is given a plain pointer while this layer keeps ownership, so a replaced material
  // must be handed over again.
  m_meshRenderer->SetSharedMaterial(m_material.get());
}

// The mesh already has the full world size, so any local scale other than 1 would size the layer
// twice.
void PaintingLayerDrawing::ResetPlacement() {
  GetTransform()->SetLocalPosition({0, 0, 0});
  GetTransform()->SetLocalScale({1, 1, 1});
}

}  // namespace FernHall::Games::Painting
