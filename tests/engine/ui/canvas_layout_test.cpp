/*
 * Checks how a canvas turns a screen size into a layout. The scale factor is first tested as plain
 * arithmetic, then through a canvas laid out at several resolutions, and last through a canvas
 * placed in front of a camera. The canvas tests set the properties, call UpdateLayout and only
 * then read world corners, where corner 0 is bottom-left and corner 2 top-right.
 */
#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {
class CanvasLayoutTest : public Marrowfen::Testing::UiTest {};
}  // namespace

TEST(CanvasScalerMaths, ScaleFactorForScreens) {
  // Every factor comes from the width and height ratios to 800 x 600. A 1600 x 600 screen has
  // ratios 2 and 1: a match of 0.5 gives their geometric mean, 1.414 and not 1.5, while Expand
  // takes the smaller and Shrink the larger.
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    Vector2 screen;
    float factor;
  } cases[] = {
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 1200}, 2},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {400, 600}, 0.5f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, {400, 600}, 1},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1600, 600}, 1.41421356f},
      {CanvasScaler::ScreenMatchMode::Expand, 0, {1600, 600}, 1},
      {CanvasScaler::ScreenMatchMode::Shrink, 0, {1600, 600}, 2},
  };
  // A bare scaler on no GameObject is enough, because the screen size is passed in as an argument.
  CanvasScaler scaler;
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {800, 600};
  for (const Case& c : cases) {
    scaler.screenMatchMode = c.mode;
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-5f) << c.screen;
  }
  // In this mode the screen size must not matter, so an arbitrary one is passed.
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({123, 456}), 1.5f);
}

// A top-right button and a stretched bottom bar on a canvas scaled from 800 x 600.
TEST_F(CanvasLayoutTest, ElementsKeepTheirPlaceOnEveryScreen) {
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  scaler->matchWidthOrHeight = 1;  // match height
  RectTransform* button = EnsureRectTransform(GameObject::Create("Button", canvas->GetTransform()));
  button->SetAnchorMin({1, 1});
  button->SetAnchorMax({1, 1});
  button->SetPivot({1, 1});
  button->SetAnchoredPosition({-10, -10});
  button->SetSizeDelta({100, 50});
  RectTransform* bar = EnsureRectTransform(GameObject::Create("Bar", canvas->GetTransform()));
  bar->SetAnchorMin({0, 0});
  bar->SetAnchorMax({1, 0});
  bar->SetPivot({0.5f, 0});
  // The anchors already span the full width, so a delta of 0 in x means exactly as wide as the
  // canvas.
  bar->SetSizeDelta({0, 40});

  struct Case {
    int w, h;
    Rect button, bar;  // screen pixels
  } cases[] = {
      {800, 600, {690, 540, 100, 50}, {0, 0, 800, 40}},
      {1600, 1200, {1380, 1080, 200, 100}, {0, 0, 1600, 80}},
      {1920, 600, {1810, 540, 100, 50}, {0, 0, 1920, 40}},  // wider screen, same height
      {400, 300, {345, 270, 50, 25}, {0, 0, 400, 20}},
  };
  // At 1600 x 1200 the factor is 2: the button grows to 200 x 100 and its margin of 10 units to 20
  // pixels, so its left edge is at 1600 - 20 - 200 = 1380.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::SetResolution(c.w, c.h);
    // The loop steps no frames, so the layout is brought up to date by hand before the corners are
    // read.
    canvas->UpdateLayout();
    for (auto [rt, want] : {std::pair{button, c.button}, std::pair{bar, c.bar}}) {
      auto k = rt->GetWorldCorners();
      EXPECT_NEAR(k[0].x, want.x, 1e-3f);
      EXPECT_NEAR(k[0].y, want.y, 1e-3f);
      EXPECT_NEAR(k[2].x - k[0].x, want.width, 1e-3f);
      EXPECT_NEAR(k[2].y - k[0].y, want.height, 1e-3f);
    }
  }
}

// In camera mode a canvas unit still covers ScaleFactor pixels and the corners land on screen.
TEST_F(CanvasLayoutTest, CameraCanvasCoversTheCameraView) {
  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(5);
  canvas->UpdateLayout();
  auto corners = canvas->GetComponent<RectTransform>()->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, -4, 1e-4f);  // 800 x 600 pixels at 100 pixels per unit
  EXPECT_NEAR(corners[0].y, -3, 1e-4f);
  EXPECT_NEAR(corners[2].x, 4, 1e-4f);
  EXPECT_NEAR(corners[0].z, -5, 1e-4f);
  Vector2 screen;
  // Takes the top-right corner back through the camera, which must give the top-right pixel. The
  // pixel means something only if the call succeeds, hence the ASSERT.
  ASSERT_TRUE(canvas->WorldToScreen(corners[2], screen));
  EXPECT_NEAR(screen.x, 800, 1e-2f);
  EXPECT_NEAR(screen.y, 600, 1e-2f);
}
