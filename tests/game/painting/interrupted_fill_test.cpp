// A fill still growing when the child picks another tool or colour, played
// through the real scene: the fill lands whole as one undo step, and what
// the child does next paints, is saved and undoes on its own.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/image/image.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/painting/painting.h"
#include "painting/brush/fill/painting_fill_processor.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "tests/game/painting/painting_scene_fixture.h"

namespace Marrowfen::Testing {
namespace {

using FernHall::Games::Painting::PaintingCanvasController;
using FernHall::Games::Painting::PaintingFillProcessor;

// What interrupts the fill, and what the child does afterwards.
enum class Next { Stroke, Erase, Sticker, Fill };
struct Interruption {
  const char* name;
  const char* tool;  // tapped while the fill grows; none: only a colour is picked
  Next next;
  bool solid;  // what follows covers the page in its colour (sparkles and stickers only change it)
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class InterruptedFillTest : public PaintingSceneTest, public ::testing::WithParamInterface<Interruption> {
 protected:
  void SetUp() override {
    PaintingSceneTest::SetUp();
    OpenScene();
    m_canvas = m_logic->canvases().front().Get();
    // Nib's page at a quarter of the layout: the head's open orange lies
    // below and right of the page's centre, the night sky in its top right.
    m_page = ScreenCentre("Capture Frame Square");
    m_head = m_page + Engine::Vector2{16, -20};
    m_sky = m_page + Engine::Vector2{36, 36};
  }
  // The drawing's texel under a screen position.
  Engine::Vector2Int Texel(Engine::Vector2 screen) const {
    const Engine::Vector3 w = Engine::Camera::Main()->ScreenToWorldPoint({screen.x, screen.y, 0});
    const Engine::Vector2 c = m_canvas->position();
    const Engine::Vector2Int size = m_canvas->renderTextureSize();
    return {int((w.x - c.x) / m_canvas->canvasWidth() * size.x + size.x / 2.0f),
            int((w.y - c.y) / m_canvas->canvasHeight() * size.y + size.y / 2.0f)};
  }
  Engine::Color32 DrawingAt(Engine::Vector2 screen) const {
    const Engine::Vector2Int t = Texel(screen);
    return m_canvas->renderTexture()->Row(t.y)[t.x];
  }
  Engine::Color32 SavedAt(const Engine::ImageData& png, Engine::Vector2 screen) const {
    const Engine::Vector2Int t = Texel(screen);
    const uint8_t* p = png.Row(t.y) + size_t(t.x) * png.channels;
    return {p[0], p[1], p[2], png.channels == 4 ? p[3] : uint8_t(255)};
  }
  static bool Near(Engine::Color32 a, Engine::Color32 b) {
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40 && std::abs(a.a - b.a) < 40;
  }
  // Runs frames until the saves are on disk and reads the canvas's PNG.
  Engine::ImageData Saved() {
    Frames(3);
    PaintingCanvasController::WaitForPendingSaves();
    Frames(2);
    Engine::ImageData png;
    std::string error;
    auto bytes = Engine::Files::ReadBytes(*m_canvas->PngPath());
    EXPECT_TRUE(bytes && Engine::ImageDecoder::Decode(*bytes, png, error)) << error;
    return png;
  }

  PaintingCanvasController* m_canvas = nullptr;
  Engine::Vector2 m_page, m_head, m_sky;
};

TEST_P(InterruptedFillTest, TheFillLandsWholeAndWhatFollowsIsSavedAndUndoneOnItsOwn) {
  const Interruption& c = GetParam();
  Engine::LogCapture log;
  Wait(3);  // past the instructions
  const Engine::Color32 paper = DrawingAt(m_head);
  Tap("Tool-Bucket");
  PickColour(0);
  const Engine::Color32 fillColour(m_logic->lineConfig().pointColor.Color());
  TapAt(m_head);
  Frames(3);
  ASSERT_EQ(Find("Bucket")->GetComponentsInChildren<PaintingFillProcessor>().size(), 1u) << "the fill is growing";

  if (c.tool) Tap(c.tool);
  if (c.next != Next::Sticker) PickColour(3);
  const Engine::Color32 nextColour(m_logic->lineConfig().pointColor.Color());
  // The next touch: a stroke or a sticker in the sky, the eraser across the
  // head, or a second fill in the sky.
  const Engine::Vector2 at = c.next == Next::Erase ? m_head : m_sky;
  if (c.next == Next::Fill) {
    TapAt(m_sky);
    Wait(1);
  } else {
    Stroke(at + Engine::Vector2{-4, 0}, at + Engine::Vector2{4, 0});
  }
  const Engine::Color32 expectedNext = c.next == Next::Erase ? paper : nextColour;
  const Engine::Vector2 headAway = m_head + Engine::Vector2{-4, -8};  // in the head, clear of the eraser

  // On screen: the fill and what followed.
  EXPECT_TRUE(Near(DrawingAt(headAway), fillColour)) << c.name << ": the fill landed, " << DrawingAt(headAway);
  if (!c.solid) {
    EXPECT_FALSE(Near(DrawingAt(at), paper)) << c.name << ": it shows on the page";
  } else {
    EXPECT_TRUE(Near(DrawingAt(at), expectedNext)) << c.name << ": " << DrawingAt(at);
  }
  const Engine::Color32 nextOnScreen = DrawingAt(at);

  // Saved: the PNG holds both.
  const Engine::ImageData png = Saved();
  ASSERT_GT(png.width, 0) << c.name;
  EXPECT_TRUE(Near(SavedAt(png, headAway), fillColour)) << c.name << ": the saved picture has the fill";
  EXPECT_TRUE(Near(SavedAt(png, at), nextOnScreen)) << c.name << ": the saved picture has what followed";

  // Two steps: undo takes away what followed, then the fill.
  EXPECT_EQ(m_logic->history().StepCount(), 2) << c.name;
  Tap("Undo");
  Frames(2);
  EXPECT_TRUE(Near(DrawingAt(headAway), fillColour)) << c.name << ": the first undo keeps the fill";
  EXPECT_TRUE(Near(DrawingAt(at), c.next == Next::Erase ? fillColour : paper)) << c.name << ": " << DrawingAt(at);
  Tap("Undo");
  Frames(2);
  EXPECT_TRUE(Near(DrawingAt(headAway), paper)) << c.name << ": the second undo takes the fill";
  EXPECT_FALSE(m_logic->CanUndo()) << c.name;
  EXPECT_TRUE(Near(SavedAt(Saved(), headAway), paper)) << c.name << ": the undone page is saved";

  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "No points in brush context"), 0) << c.name;
  EXPECT_FALSE(Engine::App::WorkPending()) << c.name << ": nothing is left waiting";
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfLeavingAFill, InterruptedFillTest,
                         ::testing::Values(Interruption{"marker", "Tool-Marker", Next::Stroke, true},
                                           Interruption{"crayon", "Tool-Crayon", Next::Stroke, true},
                                           Interruption{"sparkle", "Tool-Sparkle", Next::Stroke, false},
                                           Interruption{"eraser", "Tool-Eraser", Next::Erase, true},
                                           Interruption{"sticker", "Tool-Sticker", Next::Sticker, false},
                                           Interruption{"colour", nullptr, Next::Fill, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Marrowfen::Testing
