// Painting input through the real frame loop: touches fed to the input
// service, UI and touch-area hits through the event system's ray casts.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;

constexpr Engine::Color32 kClear{0, 0, 0, 0};
constexpr Engine::Color32 kRed{255, 0, 0, 255};

// Screen 200 x 150 and a camera at the origin: world (x, y) is screen (x + 100, y + 75).
Engine::Vector2 Screen(float x, float y) { return {x + 100, y + 75}; }

class InputControllerTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // Two overlapping 80 x 60 canvases; the second is in front (index 1).
    m_a = AddCanvas(Entry(80, 60, false), "a", {-20, 0, 0});
    m_b = AddCanvas(Entry(80, 60, false), "b", {20, 0, 0});
    auto* go = Engine::GameObject::Create("Input");
    m_input = go->AddComponent<Painting::PaintingInputController>();
    m_input->SetPaintingLogic(m_logic);
    m_input->SetLineID(4);
  }
  // The canvas pixel under world point (x, y).
  Engine::Color32 At(PaintingCanvasController* c, float x, float y) const {
    const Engine::Vector2 p = c->position();
    return PixelAt(c, int(x - p.x + 40), int(y - p.y + 30));
  }
  void Down(int finger, float x, float y) {
    Engine::Input::FeedPointerDown(finger, Screen(x, y));
    Frames(1);
  }
  void Move(int finger, float x, float y) {
    Engine::Input::FeedPointerMove(finger, Screen(x, y));
    Frames(1);
  }
  void Up(int finger, float x, float y) {
    Engine::Input::FeedPointerUp(finger, Screen(x, y));
    Frames(1);
  }

  PaintingCanvasController* m_a = nullptr;
  PaintingCanvasController* m_b = nullptr;
  Painting::PaintingInputController* m_input = nullptr;
};

TEST_F(InputControllerTest, WithoutRegionsEveryCanvasDrawsItsPartOfTheStroke) {
  Down(0, -50, 0);
  EXPECT_NE(m_a->LineContext(4), nullptr);
  EXPECT_NE(m_b->LineContext(4), nullptr);
  Move(0, 0, 0);
  Move(0, 50, 0);
  Up(0, 50, 0);
  EXPECT_EQ(m_a->OpenLineCount(), 0);
  EXPECT_EQ(m_b->OpenLineCount(), 0);
  EXPECT_EQ(At(m_a, -50, 0), kRed);
  EXPECT_EQ(At(m_a, 0, 0), kRed);
  EXPECT_EQ(At(m_b, 0, 0), kRed);
  EXPECT_EQ(At(m_b, 50, 0), kRed);
}

TEST_F(InputControllerTest, RegionPaintingKeepsTheStrokeOnTheCanvasItBeganOn) {
  m_logic->lineConfig().paintRegions = true;
  Down(0, 0, 0);  // over both: the front-most (b) takes the line
  ASSERT_EQ(m_input->targetRecievers().size(), 1u);
  EXPECT_EQ(m_input->targetRecievers()[0].Get(), m_b);
  Move(0, -10, 0);
  Move(0, -50, 0);  // crosses onto a alone
  EXPECT_EQ(m_a->OpenLineCount(), 0);
  Up(0, -50, 0);
  EXPECT_EQ(At(m_b, -10, 0), kRed);
  EXPECT_EQ(At(m_a, -10, 0), kClear);
  EXPECT_EQ(At(m_a, -50, 0), kClear);

  m_input->SetLineID(5);
  Down(0, -50, 10);  // over a alone
  EXPECT_NE(m_a->LineContext(5), nullptr);
  EXPECT_EQ(m_b->LineContext(5), nullptr);
  Up(0, -50, 10);
  EXPECT_EQ(At(m_a, -50, 10), kRed);

  Down(0, 90, 70);  // over no canvas: nothing paints
  EXPECT_TRUE(m_input->targetRecievers().empty());
  Up(0, 90, 70);
}

TEST_F(InputControllerTest, EverySampleOfAFastStrokeReachesTheCanvasInOrder) {
  m_logic->lineConfig().paintRegions = true;  // one canvas, so each stamp is seen once
  // A zig-zag with its down, four corners and its release delivered between two frames.
  const std::vector<Engine::Vector2> corners{{-55, -20}, {-45, 20}, {-35, -20}, {-25, 20}, {-15, -20}, {-5, 20}};
  Engine::Input::FeedPointerDown(0, Screen(corners[0].x, corners[0].y));
  for (size_t i = 1; i + 1 < corners.size(); ++i) Engine::Input::FeedPointerMove(0, Screen(corners[i].x, corners[i].y));
  Engine::Input::FeedPointerUp(0, Screen(corners.back().x, corners.back().y));
  Frames(3);
  EXPECT_EQ(m_a->OpenLineCount(), 0);
  // The plain node stamps each base point once, so each pass saw exactly one new corner.
  ASSERT_EQ(m_brush.node->positions.size(), corners.size());
  for (size_t i = 0; i < corners.size(); ++i)
    EXPECT_LT(Engine::Vector2::Distance(m_brush.node->positions[i], corners[i]), 0.01f) << i;
  for (const auto& c : corners) EXPECT_EQ(At(m_a, c.x, c.y), kRed) << c;
}

TEST_F(InputControllerTest, QuickStrokeTakesTheRegionOfItsDown) {
  m_logic->lineConfig().paintRegions = true;
  // Down over a alone, and in the same frame away over b: the stroke belongs to a.
  Engine::Input::FeedPointerDown(0, Screen(-50, 0));
  Engine::Input::FeedPointerMove(0, Screen(-20, 0));
  Engine::Input::FeedPointerMove(0, Screen(50, 0));
  Frames(1);
  ASSERT_EQ(m_input->targetRecievers().size(), 1u);
  EXPECT_EQ(m_input->targetRecievers()[0].Get(), m_a);
  Engine::Input::FeedPointerUp(0, Screen(50, 0));
  Frames(2);
  EXPECT_EQ(At(m_a, -50, 0), kRed);  // it begins where the finger came down
  EXPECT_EQ(At(m_a, -20, 0), kRed);
  EXPECT_EQ(At(m_b, 50, 0), kClear);
}

TEST_F(InputControllerTest, TouchBeginningOnUIBeginsNoLine) {
  auto* ui = Engine::GameObject::Create("UI");
  ui->AddComponent<Engine::Canvas>();
  ui->AddComponent<Engine::GraphicRaycaster>();
  auto* button = Engine::GameObject::Create("Button", ui->GetTransform());
  Engine::RectTransform* rt = Engine::EnsureRectTransform(button);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition(Screen(-10, -10));
  rt->SetSizeDelta({20, 20});
  button->AddComponent<Engine::Image>();

  Down(0, 0, 0);
  Move(0, 30, 0);  // off the button, over the canvases
  Move(0, 40, 0);
  Up(0, 40, 0);
  EXPECT_EQ(m_a->OpenLineCount() + m_b->OpenLineCount(), 0);
  EXPECT_EQ(m_brush.node->stamped, 0);
  EXPECT_EQ(At(m_b, 30, 0), kClear);
}

TEST_F(InputControllerTest, OnlyTheFirstFingerPaints) {
  Down(0, -30, 0);
  Down(1, 30, 20);  // a second finger neither begins
  Move(1, 40, 20);  // nor extends a line
  Move(0, -35, 0);
  Up(1, 40, 20);
  Up(0, -35, 0);
  for (const auto& p : m_brush.node->positions) EXPECT_LT(p.x, 0) << p;
  EXPECT_EQ(At(m_b, 30, 20), kClear);
  EXPECT_EQ(At(m_a, -30, 0), kRed);
}

TEST_F(InputControllerTest, MouseButtonPaintsLikeAFinger) {
  Engine::Input::SetMouseAsFirstTouch(false);
  auto step = [&](auto feed) {
    feed();
    Frames(1);
    m_input->HandleMouse();
  };
  step([] { Engine::Input::FeedMouseButtonDown(0, Screen(-50, -10)); });
  EXPECT_NE(m_a->LineContext(4), nullptr);
  step([] { Engine::Input::FeedMouseMove(Screen(-40, -10)); });
  step([] { Engine::Input::FeedMouseButtonUp(0, Screen(-40, -10)); });
  EXPECT_TRUE(m_a->LineContext(4)->IsLastPointInLine);
  Frames(1);  // the line's last pass
  EXPECT_EQ(m_a->LineContext(4), nullptr);
  EXPECT_EQ(At(m_a, -50, -10), kRed);
  EXPECT_EQ(At(m_a, -40, -10), kRed);
}

}  // namespace
}  // namespace Marrowfen::Testing
