#pragma once
// Screen: the frame's final image, an RGBA8 image of Width x Height pixels
// that the window front end presents and headless runs screenshot. Positions
// on it are pixels from the bottom left.
#include "engine/render/render_texture.h"

namespace Engine {

class Screen {
 public:
  static int Width();
  static int Height();
  // Resizes the screen image (window resize, --size); default 1024 x 768.
  static void SetResolution(int width, int height);
  // The screen image itself; valid until the next SetResolution.
  static RenderTexture& Image();
};

}  // namespace Engine
