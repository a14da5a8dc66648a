/*
 * Splits command buffers into work done at once and work held back for the camera. Draws, clears
 * and blits aimed at other targets run immediately, so their results are ready when Submit later
 * replays the queued camera commands in order, under the context's clip if it has one.
 */
#include "engine/render/render_pipeline.h"

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/detail/draw.h"

namespace Engine {

namespace {
detail::ExecutionState CameraState(Camera* camera) {
  RenderTexture* target = camera && camera->TargetTexture() ? camera->TargetTexture() : &Screen::Image();
  target->Create();
  return camera ? detail::StateFor(target, camera->WorldToCameraMatrix(), camera->ProjectionMatrix(), camera)
                : detail::StateFor(target, {}, {}, nullptr);
}
}  // namespace

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
  detail::ExecutionState state = CameraState(m_camera);
  // Each buffer starts on the camera's target with the camera's matrices.
  RenderCommand start;
  // Queued ahead of the buffer's own commands, because an earlier buffer may have left other
  // matrices set.
  start.type = RenderCommandType::SetViewProjection;
  start.view = state.cameraView;
  start.projection = state.cameraProjection;
  m_deferred.push_back(start);
  bool onCamera = true;
  for (const RenderCommand& c : buffer.Commands()) {
    switch (c.type) {
      case RenderCommandType::SetRenderTarget:
        // The switch itself is not queued, since the queue holds only work for the camera's
        // target.
        onCamera = c.target.cameraTarget;
        detail::ExecuteCommand(c, state);
        break;
      case RenderCommandType::SetViewProjection:
        // Both run and queued, because later draws on either side depend on these matrices.
        detail::ExecuteCommand(c, state);
        m_deferred.push_back(c);
        break;
      case RenderCommandType::DrawMesh:
      case RenderCommandType::ClearRenderTarget:
        if (onCamera) m_deferred.push_back(c);
        else detail::ExecuteCommand(c, state);
        break;
      case RenderCommandType::Blit:
        // A blit names its own destination, so the current target does not matter.
        if (c.target.cameraTarget) m_deferred.push_back(c);
        else detail::ExecuteCommand(c, state);
        break;
    }
  }
}

void ScriptableRenderContext::Submit() {
  if (m_deferred.empty()) return;
  // The queue is emptied before the replay, so a second Submit does not draw the same commands
  // again.
  std::vector<RenderCommand> commands = std::move(m_deferred);
  m_deferred.clear();
  detail::ExecutionState state = CameraState(m_camera);
  if (m_clipped) state.clipped = true, state.clip = m_clip;
  detail::ExecuteAll(commands, state);
}

Event<ScriptableRenderContext&, Camera*>& RenderPipelineManager::BeginCameraRendering() {
  // Created on first call, so handlers can be added even during static initialisation.
  static Event<ScriptableRenderContext&, Camera*> event;
  return event;
}

Event<ScriptableRenderContext&, Camera*>& RenderPipelineManager::EndCameraRendering() {
  static Event<ScriptableRenderContext&, Camera*> event;
  return event;
}

}  // namespace Engine
