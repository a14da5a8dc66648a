#pragma once
// CanvasRenderer: draws a canvas's graphics. The Canvas adds it to its own
// object; cameras draw it among their renderers when the canvas is in
// camera mode (for its camera) or in the world; overlay canvases are drawn
// over the screen after every camera instead.
#include <memory>
#include <unordered_map>

#include "engine/render/renderer.h"

namespace Engine {

class Canvas;
class Graphic;
class Material;
class Mesh;

class CanvasRenderer : public Renderer {
 public:
  CanvasRenderer();
  ~CanvasRenderer() override;
  bool IsVisibleTo(const Camera& camera) const override;
  void Draw(const RenderView& view) override;
  Bounds GetBounds() const override;
  // Draws the canvas's graphics into `view` (overlays call this too).
  void DrawGraphics(const RenderView& view);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Batch;
  Canvas* GetCanvas() const;
  std::unordered_map<int64_t, std::unique_ptr<Batch>> m_batches;  // by graphic instance id
  void RegisterOverlay();

  int m_overlayId = 0;
  int m_overlayOrder = 0;  // the canvas sorting order the overlay was registered with
};

}  // namespace Engine
