// The painting logic's render handler and the canvases' previews, through
// real cameras in the frame loop.
#include <gtest/gtest.h>

#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;
using Painting::PaintingScreenCameraController;

class PaintingLogicTest : public CanvasTest {
 protected:
  Engine::Color32 ScreenAt(float x, float y) const {  // world point, 1 unit = 1 pixel
    return Engine::Screen::Image().Row(int(y) + 75)[int(x) + 100];
  }
};

TEST_F(PaintingLogicTest, PreviewsShowOnlyThroughAScreenCameraAndOnlyForTheirFrame) {
  PreviewBrush preview;
  m_logic->lineConfig().brush = preview.brush.get();
  auto* canvas = AddCanvas(Entry(64, 48, false), "preview");
  EXPECT_EQ(m_logic->commandBuffer()->Name(), "PaintingBuffer-Painting");

  // No screen camera: nothing is previewed, nothing reaches the canvas.
  canvas->BeginLine(1, {10, 5});
  Frames(1);
  EXPECT_EQ(canvas->screenCommandBuffer(), nullptr);
  EXPECT_EQ(preview.node->previews, 0);
  EXPECT_NE(ScreenAt(10, 5), Engine::Color32(255, 0, 0, 255));

  // A screen camera assigned later takes over from the next pass; the
  // previews go to the canvas's own buffer, emptied at the end of the frame.
  m_logic->SetScreenCamera(m_camera->GetGameObject()->AddComponent<PaintingScreenCameraController>());
  ASSERT_NE(canvas->screenCommandBuffer(), nullptr);
  EXPECT_EQ(canvas->screenCommandBuffer()->Name(), "PaintingBuffer-Preview");
  canvas->ContinueLine(1, {-20, -10}, true);
  Frames(1);
  EXPECT_GE(preview.node->previews, 1);
  EXPECT_EQ(ScreenAt(-20, -10), Engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(canvas, 32 - 20, 24 - 10), Engine::Color32(0, 0, 0, 0));
  EXPECT_EQ(canvas->screenCommandBuffer()->Count(), 0);

  // Whichever camera draws the canvas shows them with its own view: one
  // 30 units to the right sees the preview 30 pixels further left.
  m_camera->GetGameObject()->SetActive(false);
  auto* other = Engine::GameObject::Create("Other Camera");
  other->GetTransform()->SetPosition({30, 0, -10});
  other->AddComponent<Engine::Camera>()->SetOrthographicSize(75);
  Frames(1);
  EXPECT_EQ(ScreenAt(-50, -10), Engine::Color32(255, 0, 0, 255));
  EXPECT_NE(ScreenAt(-20, -10), Engine::Color32(255, 0, 0, 255));

  // A canvas out of sight keeps no previews: nothing would draw or drop them.
  auto* layer = canvas->GetGameObject()->GetComponentInChildren<Painting::PaintingLayerPreview>();
  canvas->GetGameObject()->SetActive(false);
  Frames(3);
  EXPECT_EQ(layer->commandBuffer()->Count(), 0);
  canvas->GetGameObject()->SetActive(true);

  // Once the line is gone, the next frame shows no trace of the preview.
  canvas->EndLine(1, {-20, -10});
  Frames(1);
  m_logic->lineConfig().brush = m_brush.brush.get();
  Frames(1);
  EXPECT_NE(ScreenAt(-50, -10), Engine::Color32(255, 0, 0, 255));
}

TEST_F(PaintingLogicTest, DisabledLogicNeitherRendersNorSavesUntilEnabledAgain) {
  auto* canvas = AddCanvas(Entry(64, 48, true), "paused");
  int saves = 0;
  canvas->Event_Saved.Subscribe([&](PaintingCanvasController*, const std::string&) { ++saves; });
  m_logic->SetEnabled(false);
  canvas->BeginLine(1, {0, 0});
  canvas->EndLine(1, {5, 0});
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(m_brush.node->stamped, 0);
  EXPECT_EQ(canvas->OpenLineCount(), 1);
  EXPECT_EQ(saves, 0);

  m_logic->SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
  EXPECT_EQ(m_brush.node->stamped, 2);
  EXPECT_EQ(canvas->OpenLineCount(), 0);
}

TEST_F(PaintingLogicTest, DestroyedCanvasesDropOutOfTheLists) {
  auto* first = AddCanvas(Entry(16, 16, false), "first");
  AddCanvas(Entry(16, 16, false), "second");
  Engine::DestroyImmediate(first->GetGameObject());
  Frames(2);  // the render handler skips the destroyed canvas
  ASSERT_EQ(m_logic->canvases().size(), 2u);
  EXPECT_FALSE(m_logic->canvases()[0]);
  EXPECT_TRUE(m_logic->canvases()[1]);
}

}  // namespace
}  // namespace Marrowfen::Testing
