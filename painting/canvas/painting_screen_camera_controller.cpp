/*
 * Collects stamp previews in one command buffer and draws them with the camera being rendered.
 * commandBuffer() makes the buffer on first use and attaches it to the camera on the same object.
 * While enabled, the component runs the buffer as a camera starts rendering and then empties it,
 * and a coroutine empties it again at the end of each frame. OnDestroy detaches and frees it.
 */
#include "painting/canvas/painting_screen_camera_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_pipeline.h"

namespace FernHall::Games::Painting {

Engine::CommandBuffer* PaintingScreenCameraController::commandBuffer() {
  if (!m_commandBuffer) {
    m_commandBuffer = std::make_unique<Engine::CommandBuffer>("PaintingBuffer-ScreenCamera");
    if (auto* camera = GetComponent<Engine::Camera>())
      camera->AddCommandBuffer(Engine::CameraEvent::AfterEverything, m_commandBuffer.get());
  }
  return m_commandBuffer.get();
}

void PaintingScreenCameraController::OnEnable() {
  // Called for its side effect: the buffer exists before the coroutine and the render callback can
  // need it.
  commandBuffer();
  StartCoroutine("ClearCommandBuffer", ClearCommandBuffer());
  m_renderHandler = Engine::RenderPipelineManager::BeginCameraRendering().Subscribe(
      [this](Engine::ScriptableRenderContext& context, Engine::Camera* camera) {
        OnBeginCameraRendering(context, camera);
      });
}

void PaintingScreenCameraController::OnDisable() {
  StopCoroutine("ClearCommandBuffer");
  // The callback captures `this`, so it must not stay subscribed once the component is gone.
  Engine::RenderPipelineManager::BeginCameraRendering().Unsubscribe(m_renderHandler);
  m_renderHandler = 0;
}

void PaintingScreenCameraController::OnDestroy() {
  if (!m_commandBuffer) return;
  // The camera was given a raw pointer, so the buffer is detached before it is released and
  // destroyed.
  if (auto* camera = GetComponent<Engine::Camera>())
    camera->RemoveCommandBuffer(Engine::CameraEvent::AfterEverything, m_commandBuffer.get());
  m_commandBuffer->Release();
  m_commandBuffer.reset();
}

// Whatever previews are still recorded at the end of a frame are dropped.
Engine::Routine PaintingScreenCameraController::ClearCommandBuffer() {
  for (;;) {
    co_await Engine::WaitForEndOfFrame{};
    if (m_commandBuffer) m_commandBuffer->Clear();
  }
}

// Previews recorded by this frame's canvas passes are drawn with the
// rendering camera's matrices, then dropped.
void PaintingScreenCameraController::OnBeginCameraRendering(Engine::ScriptableRenderContext& context,
                                                            Engine::Camera* camera) {
  if (!m_commandBuffer || !camera) return;
  m_commandBuffer->SetViewProjectionMatrices(camera->WorldToCameraMatrix(), camera->ProjectionMatrix());
  context.ExecuteCommandBuffer(*m_commandBuffer);
  // Emptied at once, so a second camera rendering in the same frame does not draw these previews
  // again unless they are recorded anew.
  m_commandBuffer->Clear();
}

}  // namespace FernHall::Games::Painting
