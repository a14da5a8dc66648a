// Strokes, taps and fills in the real painting scene, played through the
// input service: what stays on the canvas.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/painting/painting.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "tests/game/painting/painting_scene_fixture.h"

namespace Marrowfen::Testing {
namespace {

using namespace MFN::Painting;
using FernHall::Games::Painting::PaintingCanvasController;

class PaintingStrokesTest : public PaintingSceneTest {
 protected:
  // The scene is left in its Intro state with no waiting done here. A test that needs the drawing
  // state waits three seconds itself, while two tests below act during the instructions on
  // purpose.
  void SetUp() override {
    PaintingSceneTest::SetUp();
    OpenScene();
    m_canvas = m_logic->canvases().front().Get();
    m_page = ScreenCentre("Capture Frame Square");
  }
  // The drawing's pixel under a screen position.
  Engine::Color32 DrawingAt(Engine::Vector2 screen) const {
    const Engine::Vector3 w = Engine::Camera::Main()->ScreenToWorldPoint({screen.x, screen.y, 0});
    const Engine::Vector2 c = m_canvas->position();
    const Engine::Vector2Int size = m_canvas->renderTextureSize();
    // The offset from the canvas centre becomes a fraction of the canvas width, then pixels, then
    // is shifted by half the texture. The centre therefore gives column size.x / 2 and the left
    // edge column 0. The right edge would give size.x, one past the last column, so the position
    // asked for must lie inside the page.
    const int x = int((w.x - c.x) / m_canvas->canvasWidth() * size.x + size.x / 2.0f);
    const int y = int((w.y - c.y) / m_canvas->canvasHeight() * size.y + size.y / 2.0f);
    return m_canvas->renderTexture()->Row(y)[x];
  }
  static bool Near(Engine::Color32 a, Engine::Color a2) {
    const Engine::Color32 b(a2);
    // The alpha test keeps a pixel nobody painted from matching by its colour channels alone. Each
    // channel may be off by at most 39, so a reference red of 0x6A (106) accepts 67 to 145.
    return a.a > 200 && std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
  }

  PaintingCanvasController* m_canvas = nullptr;
  Engine::Vector2 m_page;
};

// A stroke begun off the page, on the card's margin, paints from where the
// finger enters the page; with the region switch on, in the region it enters.
TEST_F(PaintingStrokesTest, AStrokeBegunOffThePagePaintsFromWhereItEnters) {
  Wait(3);
  Tap("Tool-Marker");
  // Nib's page at a quarter of the layout, 120 pixels wide: low on its left
  // the purple hill runs from the page's edge 16 pixels in, then the grass.
  const Engine::Vector2 margin = m_page + Engine::Vector2{-64, -30};
  const Engine::Vector2 hill = m_page + Engine::Vector2{-52, -30}, grass = m_page + Engine::Vector2{-36, -30};
  ASSERT_FALSE(m_logic->m_drawState->GetComponent<MFN::Painting::PaintingStateDraw>()->IsOverUI(margin));
  const Engine::Color32 paper = DrawingAt(hill);
  for (bool regions : {true, false}) {
    SCOPED_TRACE(regions ? "regions on" : "regions off");
    m_logic->UE_FreshPage();
    Frames(2);
    m_logic->lineConfig().paintRegions = regions;
    PickColour(regions ? 3 : 5);
    const Engine::Color colour = m_logic->lineConfig().pointColor.Color();
    Stroke(margin, m_page + Engine::Vector2{-30, -30}, 12);
    EXPECT_TRUE(Near(DrawingAt(hill), colour)) << DrawingAt(hill);
    if (regions) {
      EXPECT_EQ(DrawingAt(grass), paper) << "the region entered, not the next one";
    } else {
      EXPECT_TRUE(Near(DrawingAt(grass), colour)) << DrawingAt(grass);
    }
  }
}

TEST_F(PaintingStrokesTest, AStrokeDuringTheInstructionsEndsTheIntroAndIsPainted) {
  ASSERT_EQ(CurrentState(), "Intro");
  Wait(1);  // the controls have grown in; the instructions still speak
  ASSERT_EQ(CurrentState(), "Intro");
  m_logic->lineConfig().paintRegions = false;  // the whole stroke shows, whichever regions it crosses
  const Engine::Vector2 a = m_page + Engine::Vector2{-20, 10}, b = m_page + Engine::Vector2{20, 10};
  Stroke(a, b);
  EXPECT_EQ(CurrentState(), "Draw");
  const Engine::Color colour = m_logic->lineConfig().pointColor.Color();
  // The starting point matters most here: the press that ends the intro must also paint, not be
  // used up by the change of state.
  EXPECT_TRUE(Near(DrawingAt(a), colour)) << DrawingAt(a);
  EXPECT_TRUE(Near(DrawingAt(b), colour)) << DrawingAt(b);
}

TEST_F(PaintingStrokesTest, TheBucketChosenDuringTheInstructionsFillsWithTheFirstColour) {
  Wait(1);
  ASSERT_EQ(CurrentState(), "Intro");
  Tap("Tool-Bucket");  // the first tool chosen, before any stroke
  TapAt(m_page);
  Wait(1);
  // The colour is written out instead of read from lineConfig, which would agree with the drawing
  // even if the bucket had started with a wrong colour.
  const Engine::Color first = Engine::Color(Engine::Color32(0x6A, 0xD3, 0x7B, 255));
  EXPECT_TRUE(Near(DrawingAt(m_page), first)) << DrawingAt(m_page) << ": not the palette's first colour";
}

TEST_F(PaintingStrokesTest, ATapLeavesADotWithEveryBrush) {
  Wait(3);
  const struct {
    const char* tool;
    Engine::Vector2 at;
  } taps[] = {{"Tool-Marker", {-25, 0}}, {"Tool-Crayon", {0, 0}}, {"Tool-Sparkle", {25, 0}}};
  // The spots are 25 pixels apart so that each brush has its own. The pixel is read after the tool
  // is chosen and only has to change, whatever colour the brush leaves.
  for (const auto& [tool, offset] : taps) {
    Tap(tool);
    const Engine::Vector2 at = m_page + offset;
    const Engine::Color32 before = DrawingAt(at);
    // Down and up between two frames, the quickest tap there is.
    Engine::Input::FeedPointerDown(0, at);
    Engine::Input::FeedPointerUp(0, at);
    Frames(3);
    EXPECT_NE(DrawingAt(at), before) << tool;
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
