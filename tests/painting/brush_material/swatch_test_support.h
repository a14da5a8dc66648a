#pragma once
// Shared pieces of the material and stamping tests: a canvas with a real
// render texture and command buffers, lines on it, a line receiver for fill
// processors, and picture helpers.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "painting/brush/brush.h"
#include "painting/brush/fill/fill.h"
#include "painting/brush/material/material.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

namespace Tools = FernHall::Games::Painting::Tools;

// A canvas centred on the origin drawing into a w x h render texture
// (one world unit = one pixel), seen by a stamp camera like the canvas
// controller's.
class SwatchCanvas : public Tools::IPaintingCanvas {
 public:
  SwatchCanvas(int w, int h, bool withScreenBuffer = true);

  Engine::Vector2 position() const override { return {0, 0}; }
  float canvasWidth() const override { return float(width); }
  float canvasHeight() const override { return float(height); }
  int renderWidth() const override { return width; }
  int renderHeight() const override { return height; }
  float brushOffset() const override { return -1; }
  Engine::Color defaultBGColor() const override { return {0, 0, 0, 0}; }
  Engine::CommandBuffer* commandBuffer() const override { return buffer.get(); }
  Engine::CommandBuffer* screenCommandBuffer() const override { return screen.get(); }
  Engine::Texture2D* maskTexture() const override { return mask; }
  Engine::Texture2D* regionTexture() const override { return region; }

  // Points the buffer at the texture, runs one pass of every line given and
  // executes the canvas buffer (the screen buffer is only cleared).
  void Render(const std::vector<Tools::PaintingBrushContext*>& lines);
  Engine::Color32 Pixel(int x, int y) const { return target->PixelData()[y * width + x]; }
  // The drawing as PNG bytes (row 0 at the bottom, as the codec expects).
  void WritePng(const std::string& path, bool screenPicture = false) const;

  int width, height;
  std::unique_ptr<Engine::RenderTexture> target;
  std::unique_ptr<Engine::CommandBuffer> buffer;
  std::unique_ptr<Engine::CommandBuffer> screen;  // may be none
  // When set, each Render also runs the screen buffer into it (cleared
  // first), as the drawing layer shows the previews of that frame.
  std::unique_ptr<Engine::RenderTexture> screenTarget;
  int previewDraws = 0;  // preview draws recorded by the last Render
  std::vector<Engine::Vector3> previewVertices;  // the mesh of the last Render's last preview draw
  Engine::Texture2D* mask = nullptr;
  Engine::Texture2D* region = nullptr;
  Engine::Matrix4x4 view, projection;
};

// One line on a canvas, fed with explicit times.
struct SwatchLine {
  SwatchLine(SwatchCanvas& canvas, Tools::PaintingBrush* brush);
  void Add(Engine::Vector2 p, bool last = false);
  SwatchCanvas& canvas;
  Tools::PaintingLineConfig config;
  Tools::PaintingBrushContext context;
  float now = 0;
};

// Receives fill lines like a canvas: one context per line id on `canvas`,
// a pass over every open line in each frame's render phase, dropped after
// the pass that follows its end.
class FillReceiver : public Engine::Component {
 public:
  void BeginLine(Tools::PaintingLineConfig& lineConfig, int lineId, Engine::Vector2 p);
  void ContinueLine(int lineId, Engine::Vector2 p, bool checkCoordInRect);
  void EndLine(int lineId, Engine::Vector2 p);
  void RenderPass();

  SwatchCanvas* canvas = nullptr;
  std::map<int, int> endFrame;            // line id -> frame of its EndLine
  std::map<int, float> endScale;          // line id -> the line's scale at its end
  std::map<int, int> continues;           // line id -> ContinueLine calls
  std::map<int, std::unique_ptr<Tools::PaintingBrushContext>> lines;

 protected:
  void OnDestroy() override;

 private:
  std::map<int, Tools::PaintingLineConfig*> m_configs;
  int m_hook = -1;
};

// A texture whose pixels are given by `fill(x, y)`.
std::unique_ptr<Engine::Texture2D> MakeTexture(int w, int h, Engine::Color32 (*fill)(int x, int y));
std::unique_ptr<Engine::Material> NewMaterial(const char* shader);
// Resolver installed, default content catalog; brush by content file name.
std::shared_ptr<Tools::PaintingBrush> LoadContentBrush(const std::string& file);
std::string CheckoutPath(const std::string& relative);
// Decodes a PNG fixture into RGBA rows (row 0 at the bottom); false if unreadable.
bool ReadPng(const std::string& path, int& w, int& h, std::vector<Engine::Color32>& pixels);

}  // namespace Marrowfen::Testing
