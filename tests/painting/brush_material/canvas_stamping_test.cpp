// The authored brushes on a real painting scene: painting logic, canvas
// controller and screen camera, with a region page. A bucket tap goes
// through a fill processor over the logic's receivers; a marker line goes
// through the canvas's line calls.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui.h"
#include "painting/canvas/canvas.h"
#include "tests/painting/brush_material/swatch_test_support.h"

namespace Marrowfen::Testing {
namespace {

namespace Painting = FernHall::Games::Painting;
using namespace Tools;

class Runner : public Engine::Component {
 public:
  std::function<void()> action;

 protected:
  void Update() override {
    if (auto a = std::exchange(action, nullptr)) a();
  }
};

class CanvasStampingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FernHall::Games::Painting::Utils::PaintingMaterialCache::Clear();
    Engine::Screen::SetResolution(120, 80);
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* cam = Engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    cam->AddComponent<Engine::Camera>()->SetOrthographicSize(40);
    auto* root = Engine::GameObject::CreateInactive("Painting");
    logic = root->AddComponent<Painting::PaintingLogic>();
    root->SetActive(true);
    logic->SetScreenCamera(cam->AddComponent<Painting::PaintingScreenCameraController>());
    runner = root->AddComponent<Runner>();

    auto outline = std::make_shared<Engine::Texture2D>(120, 80);
    outline->Fill({0, 0, 0, 0});
    entry.SetOutlineSprite(Engine::Sprite::Create(outline, Engine::Rect(0, 0, 120, 80), {0.5f, 0.5f}, 1));
    auto region = std::make_shared<Engine::Texture2D>(120, 80);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) region->Row(y)[x] = x < 60 ? Engine::Color32(255, 0, 0, 255) : Engine::Color32(0, 0, 255, 255);
    region->SetFilterMode(Engine::FilterMode::Point);
    region->Apply();
    entry.SetRegionTexture(region);
    entry.SetIsTransparrent(true);
    entry.SetSaveAndLoad(false);
    auto* go = Engine::GameObject::Create("Canvas", root->GetTransform());
    canvas = go->AddComponent<Painting::PaintingCanvasController>();
    canvas->Init(logic, &entry, "test", 0);
    logic->AddCanvas(canvas);
    Frames(1);
  }
  // Every pixel: `inside(x)` pixels equal `colour`, the others are untouched.
  void ExpectOnlyLeftHalf(Engine::Color32 colour, bool exact) {
    int painted = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const Engine::Color32 c = canvas->renderTexture()->Row(y)[x];
        if (x >= 60) {
          ASSERT_EQ(c, Engine::Color32(0, 0, 0, 0)) << x << "," << y;
        } else if (exact) {
          ASSERT_EQ(c, colour) << x << "," << y;
        }
        painted += c.a > 0;
      }
    EXPECT_GT(painted, 0);
  }
  Painting::PaintingPageCanvas entry;
  Painting::PaintingLogic* logic = nullptr;
  Painting::PaintingCanvasController* canvas = nullptr;
  Runner* runner = nullptr;
};

TEST_F(CanvasStampingTest, BucketTapFillsTheTappedRegionOfTheCanvas) {
  auto bucket = LoadContentBrush("bucket.json");
  ASSERT_TRUE(bucket);
  PaintingLineConfig config = logic->lineConfig();
  config.brush = bucket.get();
  config.pointColor.SetColor({0, 1, 0, 1});
  Engine::Ref<Painting::PaintingFillProcessor> processor;
  runner->action = [&] {
    processor = Engine::GameObject::Create("Fill")->AddComponent<Painting::PaintingFillProcessor>();
    processor->Begin(7, {-30, 10}, logic->inputRecievers(), config);
  };
  Frames(31);
  EXPECT_TRUE(processor);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(canvas->renderTexture()->Row(y)[x].a, 0) << "not before the end";
  Frames(1);  // the tap's frame + 31
  EXPECT_FALSE(processor);
  ExpectOnlyLeftHalf({0, 255, 0, 255}, true);
}

TEST_F(CanvasStampingTest, MarkerLineStaysInTheRegionItBeganIn) {
  auto marker = LoadContentBrush("marker.json");
  ASSERT_TRUE(marker);
  logic->lineConfig().brush = marker.get();
  logic->lineConfig().paintRegions = true;
  logic->lineConfig().scale = 0.5f;
  logic->lineConfig().pointColor.SetColor({1, 0.5f, 0, 1});
  canvas->BeginLine(1, {-40, 0});
  for (int i = 1; i <= 10; ++i) {
    Frames(1);
    canvas->ContinueLine(1, {-40 + i * 8.0f, 0}, true);
  }
  Frames(1);
  canvas->EndLine(1, {45, 0});
  Frames(2);
  ExpectOnlyLeftHalf({}, false);
}

// Previews (a fill's growing disc, a crayon line's unsettled end) show
// where their stamps land: under the line art, never over it.
TEST_F(CanvasStampingTest, PreviewsStayUnderTheLineArt) {
  constexpr Engine::Color32 kInk{0, 0, 0, 255}, kGreen{0, 255, 0, 255};
  Engine::Texture2D* outline = entry.outlineSprite()->GetTexture();
  for (int y = 0; y < 80; ++y) outline->SetPixel(20, y, {0, 0, 0, 1});  // a line down the left region
  outline->Apply();
  // The screen shows the canvas texel for texel.
  auto screenAt = [](int x, int y) { return Engine::Screen::Image().Row(y)[x]; };
  auto rowsOffTheLine = [&] {
    int rows = 0;
    for (int y = 0; y < 80; ++y) rows += screenAt(20, y) != kInk;
    return rows;
  };

  auto bucket = LoadContentBrush("bucket.json");
  ASSERT_TRUE(bucket);
  PaintingLineConfig config = logic->lineConfig();
  config.brush = bucket.get();
  config.pointColor.SetColor({0, 1, 0, 1});
  runner->action = [&] {
    Engine::GameObject::Create("Fill")->AddComponent<Painting::PaintingFillProcessor>()->Begin(
        7, {-30, 10}, logic->inputRecievers(), config);
  };
  for (int frame = 0; frame < 32; ++frame) {
    Frames(1);
    ASSERT_EQ(rowsOffTheLine(), 0) << "filling, frame " << frame;
    if (frame == 10) {  // the disc shows beside the line before anything lands
      EXPECT_EQ(screenAt(18, 50), kGreen);
      EXPECT_EQ(canvas->renderTexture()->Row(50)[18].a, 0);
    }
  }
  ASSERT_EQ(canvas->renderTexture()->Row(50)[18], kGreen);  // landed, and shown as it was previewed
  EXPECT_EQ(screenAt(18, 50), kGreen);

  // The crayon keeps the end of its curve provisional until the next input.
  auto crayon = LoadContentBrush("crayon.json");
  ASSERT_TRUE(crayon);
  logic->lineConfig().brush = crayon.get();
  logic->lineConfig().pointColor.SetColor({1, 0, 0, 1});
  logic->lineConfig().scale = 0.5f;
  canvas->BeginLine(1, {-55, -20});
  for (int i = 1; i <= 4; ++i) {
    Frames(1);
    ASSERT_EQ(rowsOffTheLine(), 0) << "stroking, frame " << i;
    canvas->ContinueLine(1, {-55 + i * 10.0f, -20}, true);
  }
  canvas->EndLine(1, {-15, -20});
  Frames(2);
  EXPECT_EQ(rowsOffTheLine(), 0) << "after the stroke";
  EXPECT_EQ(canvas->renderTexture()->Row(20)[20].r, 255);  // the stroke crossed the line
}

}  // namespace
}  // namespace Marrowfen::Testing
