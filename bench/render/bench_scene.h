#pragma once
// Shared set-up for the render benchmarks: a canvas-sized render texture with
// its camera-style view, a soft brush texture, a page mask and region map,
// and stamp meshes prepared the way the brush engine prepares them.
#include <memory>
#include <vector>

#include "engine/render/render.h"

namespace RenderBench {

constexpr int kCanvasW = 2048, kCanvasH = 1536;

struct Scene {
  std::unique_ptr<Engine::RenderTexture> canvas;
  std::unique_ptr<Engine::Texture2D> brush;    // 128 x 128 soft round with grain
  std::unique_ptr<Engine::Texture2D> mask;     // canvas-sized, opaque inside a large ellipse
  std::unique_ptr<Engine::Texture2D> regions;  // canvas-sized region map: coloured cells around one middle region of a third of the canvas
  std::unique_ptr<Engine::Material> stamp;     // "Brush/Stamp" with the mask bound
  std::unique_ptr<Engine::Material> region;    // "Brush/StampRegion" with the region map bound (the bucket)
  std::unique_ptr<Engine::Material> regionBrush;  // "Brush/StampRegion" with the brush texture (painting with regions on)
  std::unique_ptr<Engine::Mesh> quad;          // the six-vertex stamp quad
  Engine::RenderView view;                     // canvas camera: world units are canvas pixels, origin at the centre

  Scene();
  // Rewrites the quad for a stamp of `size` at canvas-centred `pos` rotated by
  // `degrees` (size, colour, UV set 1), returns its object matrix.
  Engine::Matrix4x4 PrepareStamp(Engine::Vector2 pos, float size, float degrees, Engine::Color colour);
};

// A canvas painted with a few thousand stamps and some line art, for encoders.
void PaintCanvas(Scene& scene, int stamps);

}  // namespace RenderBench
