#pragma once
// PaintingLayerPreview: shows the previews of a canvas's unfinished stamps
// (a fill's growing disc, a stroke's unsettled tail) where the stamps will
// land: right over the painting and under whatever the page draws above it.
// A renderer on the drawing layer's object, sorted just after the drawing
// quad inside the layer's sorting group. It owns the buffer the swatch
// renderer records previews into and replays it with the view of every
// camera that draws the layer; a buffer holds one frame's previews and is
// emptied at the end of every frame. Lives as long as its drawing layer.
#include <memory>

#include "engine/core/event.h"
#include "engine/render/renderer.h"

namespace Engine {
class CommandBuffer;
}

namespace FernHall::Games::Painting {

class PaintingLayerPreview : public Engine::Renderer {
 public:
  PaintingLayerPreview();
  ~PaintingLayerPreview() override;

  // "PaintingBuffer-Preview": this frame's previews, in world units.
  Engine::CommandBuffer* commandBuffer() const { return m_commandBuffer.get(); }

  void Draw(const Engine::RenderView& view) override;
  // The drawing quad's bounds: the previews sort at the painting's depth.
  Engine::Bounds GetBounds() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine ClearCommandBuffer();

  std::unique_ptr<Engine::CommandBuffer> m_commandBuffer;
};

}  // namespace FernHall::Games::Painting
