#pragma once
// RenderView: where and how a draw lands: the target image and the view and
// projection matrices. Renderers, overlays and command buffers draw through it.
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

namespace Engine {

class Camera;
class RenderTexture;

struct RenderView {
  RenderTexture* target = nullptr;  // never null while drawing (the screen is a RenderTexture)
  Matrix4x4 view;                   // world to camera space
  Matrix4x4 projection;             // camera to clip space, x, y, z in [-1, 1]
  Camera* camera = nullptr;         // the camera drawing, or nullptr (overlays, Graphics calls)
  // When set, draws touch only these target pixels ([x, xMax) x [y, yMax),
  // y up like vertices); shading inside it is as without it.
  bool scissored = false;
  RectInt scissor{};

  // A pixel-space view of the whole target: world units are pixels from the
  // bottom left, z in [-1000, 1000] visible. Screen-space overlays use it.
  static RenderView PixelSpace(RenderTexture* target);
};

}  // namespace Engine
