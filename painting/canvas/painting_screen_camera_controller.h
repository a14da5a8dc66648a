#pragma once
// PaintingScreenCameraController: sits on the screen camera and owns the
// buffer that shows provisional stamps (Temporary points) for one frame.
// The buffer is created on first use, attached to the object's camera, and
// released when the controller is destroyed.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Engine {
class Camera;
class CommandBuffer;
class ScriptableRenderContext;
}  // namespace Engine

namespace FernHall::Games::Painting {

class PaintingScreenCameraController : public Engine::Component {
 public:
  // "PaintingBuffer-ScreenCamera", made on first use.
  Engine::CommandBuffer* commandBuffer();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Engine::Routine ClearCommandBuffer();
  void OnBeginCameraRendering(Engine::ScriptableRenderContext& context, Engine::Camera* camera);

  std::unique_ptr<Engine::CommandBuffer> m_commandBuffer;
  uint64_t m_renderHandler = 0;
};

}  // namespace FernHall::Games::Painting
