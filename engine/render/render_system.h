#pragma once
// RenderSystem: the frame's rendering, run in FramePhase::Render. The screen
// is cleared to opaque black, then every enabled camera in depth order:
//   begin-camera-rendering callbacks; clear per its flags; its renderers,
//   sorted; the camera-target commands its callbacks executed; its attached
//   command buffers; end-camera-rendering callbacks.
// Screen-space overlays (UI canvases drawn over the screen) come last, in
// ascending order. The hook installs itself on first use of any camera,
// renderer or overlay; Install() does it explicitly.
#include <functional>

#include "engine/render/render_view.h"

namespace Engine {

class Camera;

class RenderSystem {
 public:
  static void Install();
  // Renders one frame now (what the Render hook does).
  static void RenderFrame();
  // Renders one camera into its target (used by the frame and Camera::Render);
  // with `clip`, only those target pixels (Camera::RenderClipped).
  static void RenderCamera(Camera& camera, const RectInt* clip = nullptr);

  // An overlay draws into the screen with a pixel-space view after all cameras.
  using OverlayDrawer = std::function<void(const RenderView&)>;
  static int AddScreenOverlay(int order, OverlayDrawer drawer);
  static void RemoveScreenOverlay(int id);

  // Frames rendered since the last reset.
  static int FrameCount();
};

}  // namespace Engine
