#pragma once
// Shared pieces of the canvas tests: pictures made in memory, a plain
// stamping node that stands where the swatch renderer goes, and a painting
// scene (event system, main camera, painting logic, canvases) on the
// virtual clock.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "painting/brush/brush.h"
#include "painting/canvas/canvas.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

namespace Painting = FernHall::Games::Painting;
namespace Tools = FernHall::Games::Painting::Tools;

// A sprite over a new texture of w x h pixels filled with `fill`.
std::shared_ptr<Engine::Sprite> MakeSprite(int w, int h, Engine::Color32 fill, float pixelsPerUnit = 1,
                                           const std::string& name = "Outline");
// A texture whose left half is `left` and right half `right`.
std::shared_ptr<Engine::Texture2D> MakeSplitTexture(int w, int h, Engine::Color32 left, Engine::Color32 right);

// Stamps one square of the line's colour per not yet stamped base point into
// the canvas buffer, then keeps only the newest base point.
// The plain brush stamp shader, registered as the material resolver would.
Engine::Shader* StampShader();

class PlainStampNode : public Tools::Filters::PaintingFilterWithNextNode {
 public:
  PlainStampNode();
  float side = 8;  // world units
  int stamped = 0;
  std::vector<Engine::Vector2> positions;  // every stamp, in order

 protected:
  bool FilterBody(Tools::PaintingBrushContext& context) override;

 private:
  std::unique_ptr<Engine::Material> m_material;
  std::vector<std::unique_ptr<Engine::Mesh>> m_meshes;
};

// A brush whose graph is one PlainStampNode.
struct PlainBrush {
  PlainBrush();
  std::shared_ptr<Tools::PaintingBrush> brush;
  std::shared_ptr<PlainStampNode> node;
};

// Previews every open line's newest input point on the canvas's screen
// buffer (a Temporary square of the line's colour) and never stamps.
class PreviewNode : public Tools::Filters::PaintingFilterWithNextNode {
 public:
  PreviewNode();
  float side = 10;  // world units
  int previews = 0;

 protected:
  bool FilterBody(Tools::PaintingBrushContext& context) override;

 private:
  std::unique_ptr<Engine::Material> m_material;
  std::unique_ptr<Engine::Mesh> m_mesh;
};

// A brush whose graph is one PreviewNode.
struct PreviewBrush {
  PreviewBrush();
  std::shared_ptr<Tools::PaintingBrush> brush;
  std::shared_ptr<PreviewNode> node;
};

// A painting scene: event system, a main camera looking at the origin, a
// painting logic with the plain brush, and canvases added on demand.
class CanvasTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  Painting::PaintingCanvasController* AddCanvas(const Painting::PaintingPageCanvas& entry, const std::string& id,
                                                Engine::Vector3 position = {0, 0, 0}, bool saveThumbnail = false);
  static Painting::PaintingPageCanvas Entry(int w, int h, bool save, bool transparent = true);
  Engine::Color32 PixelAt(Painting::PaintingCanvasController* canvas, int x, int y) const;
  // Frames until `done` or `maxFrames`; waits for queued saves between frames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 120);

  PlainBrush m_brush;
  Engine::GameObject* m_root = nullptr;
  Painting::PaintingLogic* m_logic = nullptr;
  Engine::Camera* m_camera = nullptr;
};

}  // namespace Marrowfen::Testing
