/*
 * Owns the one screen image, created on first use by whichever function asks for it first. A
 * resolution change reallocates the pixels inside the same RenderTexture object.
 */
#include "engine/render/screen.h"

#include <memory>

namespace Engine {

namespace {
std::unique_ptr<RenderTexture>& ScreenImage() {
  static std::unique_ptr<RenderTexture> image;
  if (!image) {
    image = std::make_unique<RenderTexture>(1024, 768);
    image->SetName("Screen");
    image->Create();
  }
  return image;
}
}  // namespace

int Screen::Width() { return ScreenImage()->Width(); }
int Screen::Height() { return ScreenImage()->Height(); }

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) return;
  auto& image = ScreenImage();
  if (image->Width() == width && image->Height() == height) return;
  // Release must come first: SetSize ignores the call while pixels exist.
  image->Release();
  image->SetSize(width, height);
  image->Create();
}

RenderTexture& Screen::Image() { return *ScreenImage(); }

}  // namespace Engine
