/*
 * Replays recorded preview draws for each view and ties their clearing to the component's enabled
 * state: a coroutine runs from OnEnable to OnDisable and empties the buffer once per frame.
 */
#include "painting/canvas/painting_layer_preview.h"

#include "engine/core/game_object.h"
#include "engine/render/command_buffer.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace FernHall::Games::Painting {

PaintingLayerPreview::PaintingLayerPreview()
    : m_commandBuffer(std::make_unique<Engine::CommandBuffer>("PaintingBuffer-Preview")) {
  // Inside the drawing layer's group the drawing quad keeps order 0.
  SetSortingOrder(1);
}

PaintingLayerPreview::~PaintingLayerPreview() { m_commandBuffer->Release(); }

void PaintingLayerPreview::OnEnable() {
  Renderer::OnEnable();
  StartCoroutine("ClearCommandBuffer", ClearCommandBuffer());
}

void PaintingLayerPreview::OnDisable() {
  StopCoroutine("ClearCommandBuffer");
  // With the coroutine stopped nothing else empties the buffer, so old previews would show again
  // after the next OnEnable.
  m_commandBuffer->Clear();
  Renderer::OnDisable();
}

// The previews a frame's brush passes recorded are for that frame only.
Engine::Routine PaintingLayerPreview::ClearCommandBuffer() {
  for (;;) {
    co_await Engine::WaitForEndOfFrame{};
    // Cleared here and not in Draw, because several views may replay the same buffer within one
    // frame.
    m_commandBuffer->Clear();
  }
}

void PaintingLayerPreview::Draw(const Engine::RenderView& view) {
  if (m_commandBuffer->Count() > 0) Engine::Graphics::ExecuteCommandBuffer(*m_commandBuffer, view);
}

Engine::Bounds PaintingLayerPreview::GetBounds() const {
  // Without a quad on the object the base renderer's bounds are used.
  if (auto* quad = GetComponent<Engine::MeshRenderer>()) return quad->GetBounds();
  return Renderer::GetBounds();
}

}  // namespace FernHall::Games::Painting
