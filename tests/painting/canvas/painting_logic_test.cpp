// The painting logic's render handler and the screen camera's previews,
// through real cameras in the frame loop.
#include <gtest/gtest.h>

#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;
using Painting::PaintingScreenCameraController;

// Previews every open line's newest input point on the screen buffer (a
// Temporary stamp) and never stamps the canvas.
class PreviewNode : public Tools::Filters::PaintingFilterWithNextNode {
 public:
  PreviewNode() : m_material(StampShader()), m_mesh(Painting::Utils::PaintingMeshUtil::CreatePlaneMesh(10, 10)) {}
  int previews = 0;

 protected:
  bool FilterBody(Tools::PaintingBrushContext& context) override {
    Tools::PointNode* newest = context.BasePoints().Last();
    Engine::CommandBuffer* screen = context.Canvas()->screenCommandBuffer();
    if (!newest || !screen) return true;
    newest->Value().Status = Tools::PaintingPointStatus::Temporary;
    Painting::Utils::PaintingMeshUtil::ChangeMeshColor(m_mesh.get(), context.LineConfig().pointColor.Color());
    const Engine::Vector2 p = newest->Value().Position;
    screen->DrawMesh(m_mesh.get(), Engine::Matrix4x4::Translate({p.x, p.y, 0}), &m_material);
    ++previews;
    return true;
  }

 private:
  Engine::Material m_material;
  std::unique_ptr<Engine::Mesh> m_mesh;
};

class PaintingLogicTest : public CanvasTest {
 protected:
  Engine::Color32 ScreenAt(float x, float y) const {  // world point, 1 unit = 1 pixel
    return Engine::Screen::Image().Row(int(y) + 75)[int(x) + 100];
  }
};

TEST_F(PaintingLogicTest, PreviewsShowOnlyThroughAScreenCameraAndOnlyForTheirFrame) {
  auto preview = std::make_shared<PreviewNode>();
  Tools::PaintingBrush brush;
  brush.Filters.push_back(preview);
  brush.StartFilter = preview.get();
  m_logic->lineConfig().brush = &brush;
  auto* canvas = AddCanvas(Entry(64, 48, false), "preview");
  EXPECT_EQ(m_logic->commandBuffer()->Name(), "PaintingBuffer-Painting");

  // No screen camera: nothing is previewed, nothing reaches the canvas.
  canvas->BeginLine(1, {10, 5});
  Frames(1);
  EXPECT_EQ(preview->previews, 0);
  EXPECT_NE(ScreenAt(10, 5), Engine::Color32(255, 0, 0, 255));

  // A screen camera assigned later takes over from the next pass.
  auto* screenCamera = m_camera->GetGameObject()->AddComponent<PaintingScreenCameraController>();
  m_logic->SetScreenCamera(screenCamera);
  EXPECT_EQ(m_logic->screenCommandBuffer(), screenCamera->commandBuffer());
  EXPECT_EQ(screenCamera->commandBuffer()->Name(), "PaintingBuffer-ScreenCamera");
  canvas->ContinueLine(1, {-20, -10}, true);
  Frames(1);
  EXPECT_GE(preview->previews, 1);
  EXPECT_EQ(ScreenAt(-20, -10), Engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(canvas, 32 - 20, 24 - 10), Engine::Color32(0, 0, 0, 0));
  EXPECT_EQ(screenCamera->commandBuffer()->Count(), 0);

  // Once the line is gone, the next frame shows no trace of the preview.
  canvas->EndLine(1, {-20, -10});
  Frames(1);
  m_logic->lineConfig().brush = m_brush.brush.get();
  Frames(1);
  EXPECT_NE(ScreenAt(-20, -10), Engine::Color32(255, 0, 0, 255));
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
