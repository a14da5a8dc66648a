#pragma once
// The swatch renderer: draws every derived point of a line as a textured,
// coloured quad through a command buffer. Ready points go into the canvas
// buffer once and become CopiedToCanvas; Temporary points go into the screen
// buffer (when there is one) on every pass, a preview for that frame only.
// A line's later pass in the same frame replaces the previews its earlier
// passes drew (their points have moved on or landed in the canvas), and a
// line's last pass draws none: the screen shows each line's newest preview,
// and only what is in the canvas once the line has ended.
#include <utility>
#include <vector>

#include "painting/brush/graph/node_registry.h"

namespace Engine {
class CommandBuffer;
class Mesh;
}  // namespace Engine

namespace FernHall::Games::Painting::Tools::Filters {

class PaintingFilterRenderSwatchWithCB : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterRenderSwatchWithCB>&) {}

 protected:
  bool FilterBody(PaintingBrushContext& context) override;

 private:
  // Drops from `screen` the previews `line` drew there earlier this frame.
  void ErasePreviewsOf(const PaintingBrushContext& line, Engine::CommandBuffer& screen);

  struct LinePreviews {
    const PaintingBrushContext* line;
    std::vector<const Engine::Mesh*> meshes;  // a stamp quad is one draw's for the whole frame
  };
  int m_previewFrame = -1;
  std::vector<LinePreviews> m_previews;  // this frame's
};

}  // namespace FernHall::Games::Painting::Tools::Filters
