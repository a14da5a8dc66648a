// The fill nodes and the fill processor: what the last pass stamps, how long
// a fill runs, and that a bucket fill covers exactly its region.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "tests/painting/brush_material/swatch_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;
using namespace Tools::Filters;
using FernHall::Games::Painting::PaintingFillProcessor;

// Counts the passes that reach it.
class CountingNode : public PaintingFilterWithNextNode {
 public:
  int bodies = 0;

 protected:
  bool FilterBody(PaintingBrushContext&) override { return ++bodies, true; }
};

class FillFilterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    brush.BaseSize = {30, 20};
    brush.MinSize = {3, 3};
    config.brush = &brush;
    config.pointColor.SetColor({0.9f, 0.1f, 0.2f, 1});
    context.ResetBrushContext(0);
  }
  SwatchCanvas canvas{80, 40};
  PaintingBrush brush;
  PaintingLineConfig config;
  PaintingBrushContext context{&canvas, &config};
  CountingNode after;
};

TEST_F(FillFilterTest, FloodFillStampsTheWholeCanvasOnTheLastPassOnly) {
  PaintingFilterFloodFill fill;
  fill.NextFilter = &after;
  context.AddPoint({5, 5}, false, 0.1f);
  context.AddPoint({5, 5}, false, 0.2f);
  fill.Apply(context);
  EXPECT_EQ(context.BasePoints().Count(), 0u);
  EXPECT_EQ(context.Points().Count(), 0u);
  EXPECT_EQ(after.bodies, 0) << "nothing downstream before the last pass";

  context.AddPoint({5, 5}, true, 0.3f);
  fill.Apply(context);
  EXPECT_EQ(after.bodies, 1);
  ASSERT_EQ(context.Points().Count(), 1u);
  const PaintingPoint& p = context.Points().Last()->Value();
  EXPECT_EQ(p.Position, Engine::Vector2(0, 0)) << "the canvas centre";
  EXPECT_EQ(p.Size, Engine::Vector2(80, 40));
  EXPECT_EQ(p.Scale, 1);
  EXPECT_EQ(p.Status, PaintingPointStatus::ReadyToApply);
  EXPECT_EQ(p.PointColor.Color(), Engine::Color(0.9f, 0.1f, 0.2f, 1));
  EXPECT_FALSE(p.IsBasePoint);
}

TEST_F(FillFilterTest, AnimatedFillStampsAtTheTapWithScaleZeroDrawnAtMinSize) {
  PaintingFilterFloodFillAnimated fill;
  PaintingFilterRenderSwatchWithCB render;
  fill.NextFilter = &render;
  auto material = NewMaterial("Brush/Stamp");

  fill.Apply(context);  // no input yet: nothing happens
  EXPECT_EQ(context.Points().Count(), 0u);

  context.AddPoint({7, -3}, false, 0.1f);
  context.AddPoint({7, -3}, true, 0.2f);
  // Give the new point a material on its way to the renderer.
  struct Bind : PaintingFilterWithNextNode {
    Engine::Material* m;
    bool FilterBody(PaintingBrushContext& c) override {
      c.Points().Last()->Value().Material = m;
      return true;
    }
  } bind;
  bind.m = material.get();
  fill.NextFilter = &bind;
  bind.NextFilter = &render;
  fill.Apply(context);
  ASSERT_EQ(context.Points().Count(), 1u);
  const PaintingPoint& p = context.Points().Last()->Value();
  EXPECT_EQ(p.Position, Engine::Vector2(7, -3));
  EXPECT_EQ(p.Size, Engine::Vector2(30, 20)) << "the brush's base size";
  EXPECT_EQ(p.Scale, 0);
  EXPECT_EQ(p.PointColor.Color(), Engine::Color(1, 1, 1, 1));
  EXPECT_EQ(p.Status, PaintingPointStatus::CopiedToCanvas);
  ASSERT_EQ(canvas.buffer->Count(), 1);
  EXPECT_EQ(canvas.buffer->Commands()[0].mesh->Vertices()[4], Engine::Vector3(1.5f, 1.5f, 0));
}

// A region picture with three areas: left third, middle third, right third.
Engine::Color32 ThreeRegions(int x, int) {
  return x < 20 ? Engine::Color32(200, 0, 0, 255) : x < 40 ? Engine::Color32(0, 200, 0, 255) : Engine::Color32(0, 0, 200, 255);
}

// Runs `action` in the update of the next frame, as the bucket state taps.
class OnNextUpdate : public Engine::Component {
 public:
  std::function<void()> action;

 protected:
  void Update() override {
    if (auto a = std::exchange(action, nullptr)) a();
  }
};

class FillProcessorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FernHall::Games::Painting::Utils::PaintingMaterialCache::Clear();
    canvas = std::make_unique<SwatchCanvas>(60, 30);
    canvas->screenTarget = std::make_unique<Engine::RenderTexture>(60, 30);
    region = MakeTexture(60, 30, &ThreeRegions);
    canvas->region = region.get();
    bucket = LoadContentBrush("bucket.json");
    ASSERT_TRUE(bucket);
    auto* go = Engine::GameObject::Create("Canvas");
    receiver = go->AddComponent<FillReceiver>();
    receiver->canvas = canvas.get();
    tapper = go->AddComponent<OnNextUpdate>();
  }
  // Taps in the next frame's update; returns that frame and the processor.
  std::pair<int, Engine::Ref<PaintingFillProcessor>> TapNextFrame(int lineId, Engine::Vector2 at, Engine::Color colour) {
    std::pair<int, Engine::Ref<PaintingFillProcessor>> result;
    tapper->action = [&] { result = {Engine::Time::FrameCount(), Tap(lineId, at, colour)}; };
    Frames(1);
    return result;
  }
  PaintingFillProcessor* Tap(int lineId, Engine::Vector2 at, Engine::Color colour) {
    PaintingLineConfig config;
    config.brush = bucket.get();
    config.scale = 1;
    config.pointColor.SetColor(colour);
    auto* processor = Engine::GameObject::Create("Fill")->AddComponent<PaintingFillProcessor>();
    processor->Begin(lineId, at, std::vector<FillReceiver*>{receiver}, config);
    EXPECT_EQ(config.scale, 1) << "the caller's config is left alone";
    return processor;
  }
  std::unique_ptr<SwatchCanvas> canvas;
  std::unique_ptr<Engine::Texture2D> region;
  std::shared_ptr<PaintingBrush> bucket;
  FillReceiver* receiver = nullptr;
  OnNextUpdate* tapper = nullptr;
};

TEST_F(FillProcessorTest, OverlappingFillsEndThirtyOneFramesAfterTheirTapEachInItsRegion) {
  Frames(2);
  auto [f, first] = TapNextFrame(1, {-20, 0}, {1, 1, 0, 1});  // left region
  Frames(4);
  EXPECT_EQ(canvas->previewDraws, 1) << "the fill shows as it grows";
  if (const char* keep = std::getenv("MARROWFEN_KEEP_PICTURES")) canvas->WritePng(std::string(keep) + "/fill_preview.png", true);
  // The preview has grown around the tap, within the tap's region.
  EXPECT_EQ(canvas->screenTarget->PixelData()[15 * 60 + 10], Engine::Color32(255, 255, 0, 255));
  for (int y = 0; y < 30; ++y)
    for (int x = 20; x < 60; ++x) ASSERT_EQ(canvas->screenTarget->PixelData()[y * 60 + x].a, 0) << x << "," << y;
  Frames(5);
  auto [f2, second] = TapNextFrame(2, {20, 5}, {0, 1, 1, 1});  // right region
  ASSERT_EQ(f2, f + 10);
  Frames(1);
  EXPECT_EQ(canvas->previewDraws, 2) << "both fills show";
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(canvas->Pixel(x, y).a, 0) << "nothing stamped before the end";

  Frames(20);  // frame f + 31
  EXPECT_EQ(receiver->endFrame.at(1), f + 31);
  EXPECT_EQ(receiver->endScale.at(1), 3.0999992f);
  EXPECT_EQ(receiver->continues.at(1), 31);
  EXPECT_FALSE(receiver->endFrame.count(2));
  Frames(1);
  EXPECT_FALSE(first) << "the processor's object is gone";
  EXPECT_TRUE(second);
  Frames(9);
  EXPECT_EQ(receiver->endFrame.at(2), f + 41);
  EXPECT_EQ(receiver->endScale.at(2), 3.0999992f);
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_TRUE(receiver->lines.empty());

  if (const char* keep = std::getenv("MARROWFEN_KEEP_PICTURES")) canvas->WritePng(std::string(keep) + "/fill.png");
  // Pixel for pixel: each fill covers its own region exactly, the middle stays bare.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const Engine::Color32 c = canvas->Pixel(x, y);
      const Engine::Color32 want = x < 20 ? Engine::Color32(255, 255, 0, 255)
                                   : x < 40 ? Engine::Color32(0, 0, 0, 0)
                                            : Engine::Color32(0, 255, 255, 255);
      ASSERT_EQ(c, want) << x << "," << y;
    }
}

// A 400 x 200 page: an island of 200 x 100 in the middle, the rest one region.
Engine::Color32 Island(int x, int y) {
  return x >= 100 && x < 300 && y >= 50 && y < 150 ? Engine::Color32(0, 200, 0, 255) : Engine::Color32(200, 0, 0, 255);
}

// Once the preview's opaque core covers the part of its region on the
// canvas, the preview is drawn the same every frame (so the screen redraws
// nothing) and still shows the whole region: the island soon, the region
// around it (which reaches the page's edges) once the disc covers the page.
TEST_F(FillProcessorTest, APreviewThatCoversItsRegionStopsChangingAndStillShowsAllOfIt) {
  canvas = std::make_unique<SwatchCanvas>(400, 200);
  canvas->screenTarget = std::make_unique<Engine::RenderTexture>(400, 200);
  region = MakeTexture(400, 200, &Island);
  canvas->region = region.get();
  receiver->canvas = canvas.get();
  const Engine::Color32 yellow(255, 255, 0, 255);
  struct Case {
    Engine::Vector2 tap;
    bool island;    // the island tapped, else the region around it
    int settledBy;  // the frame the preview has stopped changing by
  } cases[] = {{{0, 0}, true, 20}, {{-150, 80}, false, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.island ? "island" : "surround");
    Frames(2);
    auto [f, fill] = TapNextFrame(1, c.tap, {1, 1, 0, 1});
    int lastChange = -1;
    std::vector<Engine::Vector3> previous;
    for (int frame = 1; fill && receiver->lines.count(1); ++frame) {
      Frames(1);
      if (!receiver->lines.count(1) || canvas->previewDraws == 0) break;
      if (canvas->previewVertices != previous) lastChange = frame;
      previous = canvas->previewVertices;
      if (lastChange != frame - 3) continue;
      // Three frames unchanged: the region is shown whole, nothing beside it.
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
          const bool inside = (Island(x, y) == Engine::Color32(0, 200, 0, 255)) == c.island;
          ASSERT_EQ(canvas->screenTarget->PixelData()[y * 400 + x], inside ? yellow : Engine::Color32(0, 0, 0, 0))
              << x << "," << y << " at frame " << frame;
        }
    }
    EXPECT_LT(lastChange, c.settledBy) << "settled before the fill's end";
    Frames(3);
    EXPECT_FALSE(fill);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x) {
        const bool tapped = (Island(x, y) == Engine::Color32(0, 200, 0, 255)) == c.island;
        if (tapped) {
          ASSERT_EQ(canvas->Pixel(x, y), yellow) << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
