#pragma once
// Shared pieces of the brush tests: a plain canvas, a recording node that
// stands where the swatch renderer goes, and helpers to load graphs.
#include <string>
#include <vector>

#include "painting/brush/brush.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

namespace Tools = FernHall::Games::Painting::Tools;

class FakeCanvas : public Tools::IPaintingCanvas {
 public:
  Engine::Vector2 pos{0, 0};
  float width = 1000, height = 800;
  Engine::Color background{1, 1, 1, 1};

  Engine::Vector2 position() const override { return pos; }
  float canvasWidth() const override { return width; }
  float canvasHeight() const override { return height; }
  int renderWidth() const override { return int(width); }
  int renderHeight() const override { return int(height); }
  float brushOffset() const override { return -1; }
  Engine::Color defaultBGColor() const override { return background; }
  Engine::CommandBuffer* commandBuffer() const override { return nullptr; }
  Engine::CommandBuffer* screenCommandBuffer() const override { return nullptr; }
  Engine::Texture2D* maskTexture() const override { return nullptr; }
  Engine::Texture2D* regionTexture() const override { return nullptr; }
};

// A recorded stamp: what a renderer would have drawn.
struct Stamp {
  Engine::Vector2 position, offset, size;
  float scale, rotation;
  Engine::Color color;
};

// Stands in for the swatch renderer: walks Points newest first, records and
// marks CopiedToCanvas every ReadyToApply point, records Temporary points as
// previews. Registered as "PaintingFilterRecordPoints".
class PaintingFilterRecordPoints : public Tools::Filters::PaintingFilterWithNextNode {
 public:
  static void Describe(Tools::NodeSchema<PaintingFilterRecordPoints>&) {}
  std::vector<Stamp> stamps;    // in stamping order over all passes
  std::vector<Stamp> previews;  // previews of the latest pass
  int passes = 0;

 protected:
  bool FilterBody(Tools::PaintingBrushContext& context) override;
};

void RegisterTestNodes();

// Loads brush JSON text; the renderer of a content brush is swapped for the
// recording node.
std::shared_ptr<Tools::PaintingBrush> LoadBrushText(std::string text, const std::string& name = "test.json");
std::shared_ptr<Tools::PaintingBrush> LoadContentBrush(const std::string& file);
// A path in the checkout (tests/fixtures/..., content/...).
std::string CheckoutPath(const std::string& relative);
// The recording node of a brush (the first one found).
PaintingFilterRecordPoints* Recorder(Tools::PaintingBrush& brush);
template <class T>
T* FindNode(Tools::PaintingBrush& brush, const std::string& id) {
  for (auto& n : brush.Filters)
    if (n->Name() == id) return dynamic_cast<T*>(n.get());
  return nullptr;
}

// One line on a canvas, fed with explicit times.
struct Line {
  FakeCanvas canvas;
  Tools::PaintingLineConfig config;
  Tools::PaintingBrushContext context{&canvas, &config};
  float now = 0;

  explicit Line(std::shared_ptr<Tools::PaintingBrush> brush) : keep(std::move(brush)) {
    config.brush = keep.get();
    context.ResetBrushContext(0);
  }
  // Adds a point dt seconds after the previous one, then runs one pass.
  void Add(Engine::Vector2 p, bool last = false, float dt = 1 / 60.0f, bool pass = true) {
    now += dt;
    context.AddPoint(p, last, now);
    if (pass) context.ApplyFilters();
  }
  std::shared_ptr<Tools::PaintingBrush> keep;
};

}  // namespace Marrowfen::Testing
