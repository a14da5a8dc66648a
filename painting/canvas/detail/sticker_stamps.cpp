/*
 * Queues stickers and turns them into textured quads at the next brush pass. Add only stores the
 * request; Record builds a mesh and a material for each sticker, adds a draw to the command buffer
 * and empties the queue.
 */
#include "painting/canvas/detail/sticker_stamps.h"

#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "painting/brush/material/brush_shaders.h"
#include "painting/brush/painting_canvas.h"
#include "painting/canvas/painting_mesh_util.h"

namespace FernHall::Games::Painting::detail {

using Utils::PaintingMeshUtil;

// Defined here, where Mesh and Material are complete types; the header only declares them, and the
// unique_ptr members need the full types to delete them.
StickerStamps::StickerStamps() = default;
StickerStamps::~StickerStamps() = default;

void StickerStamps::Add(Engine::Texture2D* art, Engine::Vector2 position, float scale, float rotation) {
  if (art) m_waiting.push_back({art, position, scale, rotation});
}

void StickerStamps::Record(Engine::CommandBuffer& buffer, const Tools::IPaintingCanvas& canvas, float z) {
  // Frees what the previous pass drew with, so that pass's buffer must have run before this call.
  m_meshes.clear();
  m_materials.clear();
  Tools::EnsureBrushShaders();
  Engine::Shader* shader = Engine::Shader::Find(Tools::kBrushStamp);
  for (const Waiting& sticker : m_waiting) {
    Engine::Texture2D* art = sticker.art.Get();
    // The picture may have gone since Add; such a sticker is skipped, and still leaves the queue
    // below.
    if (!art || !shader) continue;
    // 200 pixels at a scale of 0.5 give a quad 100 world units wide.
    const float w = float(art->Width()) * sticker.scale, h = float(art->Height()) * sticker.scale;
    auto mesh = PaintingMeshUtil::CreatePlaneMesh(w, h);
    // The second UV set places the quad on the canvas, where the mask is read.
    PaintingMeshUtil::UpdateMeshUV2(mesh.get(), w, h, sticker.position, sticker.rotation, canvas.canvasWidth(),
                                    canvas.canvasHeight(), canvas.position());
    auto material = std::make_unique<Engine::Material>(shader);
    material->SetMainTexture(art);
    if (Engine::Texture2D* mask = canvas.maskTexture()) material->SetTexture("_RegionTex", mask);
    const Engine::Matrix4x4 matrix = Engine::Matrix4x4::TRS(
        {sticker.position.x, sticker.position.y, z}, Engine::Quaternion::Euler(0, 0, sticker.rotation), {1, 1, 1});
    buffer.DrawMesh(mesh.get(), matrix, material.get(), 0, -1);
    m_meshes.push_back(std::move(mesh));
    m_materials.push_back(std::move(material));
  }
  m_waiting.clear();
}

}  // namespace FernHall::Games::Painting::detail
