#pragma once
// The render pipeline's per-camera callback. Before a camera draws its scene,
// every handler of RenderPipelineManager::BeginCameraRendering runs with the
// camera's render context and the camera.
//
// ScriptableRenderContext::ExecuteCommandBuffer replays a buffer for that
// camera and leaves the caller free to clear it right after: commands aimed
// at a render texture run at once (so stamps drawn into a canvas show in the
// same frame), while commands aimed at the camera's own target are kept and
// run after the camera's scene, before its attached buffers (so previews are
// drawn over the scene instead of being wiped by the camera's clear).
#include <vector>

#include "engine/core/event.h"
#include "engine/render/command_buffer.h"

namespace Engine {

class Camera;

class ScriptableRenderContext {
 public:
  explicit ScriptableRenderContext(Camera* camera) : m_camera(camera) {}
  // A clipped render's context: the kept camera-target commands draw only
  // inside `clip` (target pixels).
  ScriptableRenderContext(Camera* camera, const RectInt& clip) : m_camera(camera), m_clipped(true), m_clip(clip) {}
  Camera* GetCamera() const { return m_camera; }
  void ExecuteCommandBuffer(const CommandBuffer& buffer);
  // Runs the kept camera-target commands (the camera does this after its scene).
  void Submit();

 private:
  Camera* m_camera;
  bool m_clipped = false;
  RectInt m_clip;
  std::vector<RenderCommand> m_deferred;  // camera-target commands, with their matrices
};

class RenderPipelineManager {
 public:
  // Handlers get (context, camera). Subscribe returns an id for Unsubscribe.
  static Event<ScriptableRenderContext&, Camera*>& BeginCameraRendering();
  static Event<ScriptableRenderContext&, Camera*>& EndCameraRendering();
};

}  // namespace Engine
