/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle. A root element
 * plays the screen, its children are laid out inside it, and the result is read as world corners,
 * with 0 at the bottom-left, 2 at the top-right and 3 at the bottom-right. No frames are stepped,
 * so the layout must already be current when corners are read after a setter.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "tests/support/test_support.h"

using namespace Engine;

namespace {
class RectTransformTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::RegisterScene("UiLayout", [](Scene&) {});
    SceneManager::LoadSceneImmediate("UiLayout");
    root = EnsureRectTransform(GameObject::Create("Root"));
  }
  // A new child starts with its anchors and pivot at the centre, which the tests that set neither
  // rely on.
  RectTransform* Child(RectTransform* parent, const char* name) {
    return EnsureRectTransform(GameObject::Create(name, parent->GetTransform()));
  }
  RectTransform* root = nullptr;
};

// Corners pass through floating-point transforms, so each side is compared with a small tolerance.
void ExpectRectNear(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}
}  // namespace

// One element, laid out under screens of different sizes: its world rectangle
// (the root sits with its bottom-left corner at the origin).
TEST_F(RectTransformTest, LayoutFollowsTheParentUnderDifferentScreenSizes) {
  // The last case in numbers: on a 400 x 300 screen the anchors span x 100 to 300, so the width is
  // 200 + 10 = 210 and the left edge, where the pivot is, lies at 100 + 5 = 105. The top edge is
  // at 300 - 5 = 295, which puts the bottom at -5.
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 screen;
    Rect world;  // bottom-left corner and size, in root units
  } cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {800, 600}, {350, 275, 100, 50}},
      {"centred on another screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1000, 2000}, {450, 975, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {800, 600}, {750, 570, 40, 20}},
      {"top-right on a small screen", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {320, 240}, {270, 210, 40, 20}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {800, 600}, {10, 20, 780, 560}},
      {"stretched on a wide screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {1920, 600}, {10, 20, 1900, 560}},
      {"bottom bar stretched in x", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {1024, 768}, {0, 5, 1024, 80}},
      {"pivot off centre, stretched", {0.25f, 0}, {0.75f, 1}, {0, 1}, {5, -5}, {10, 0}, {400, 300}, {105, -5, 210, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root->SetPivot({0, 0});
    root->SetRootSize(c.screen);
    RectTransform* e = Child(root, c.name);
    e->SetAnchorMin(c.anchorMin);
    e->SetAnchorMax(c.anchorMax);
    e->SetPivot(c.pivot);
    e->SetAnchoredPosition(c.anchoredPosition);
    e->SetSizeDelta(c.sizeDelta);
    auto corners = e->GetWorldCorners();
    ExpectRectNear(Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y), c.world);
    // Removes the element so that the next case starts with an empty root.
    GameObject::DestroyImmediate(e->GetGameObject());
  }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheScreenChanges) {
  root->SetPivot({0, 0});
  root->SetRootSize({800, 600});
  RectTransform* panel = Child(root, "Panel");
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({0, 0});
  RectTransform* button = Child(panel, "Button");
  button->SetAnchorMin({1, 0});
  button->SetAnchorMax({1, 0});
  button->SetPivot({1, 0});
  button->SetSizeDelta({60, 30});
  // Anchors and pivot share the bottom-right corner and there is no offset, so this corner must
  // meet the panel's whatever the button's size.
  EXPECT_EQ(button->GetWorldCorners()[3], Vector3(800, 0, 0));

  root->SetRootSize({1280, 720});  // the grandchild moves with the resized screen
  EXPECT_EQ(button->GetWorldCorners()[3], Vector3(1280, 0, 0));
  // The rectangle is in the panel's own space, measured from its central pivot, so it starts at
  // minus half of 1280 x 720.
  EXPECT_EQ(panel->GetRect(), Rect(-640, -360, 1280, 720));
}

TEST_F(RectTransformTest, WorldCornersHonourScaleAndRotation) {
  root->SetRootSize({200, 200});
  RectTransform* e = Child(root, "E");
  e->SetSizeDelta({20, 10});
  e->GetTransform()->SetLocalScale({2, 2, 1});
  e->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  auto c = e->GetWorldCorners();
  // Bottom-left (-10, -5) scaled to (-20, -10), turned a quarter to the left: (10, -20).
  EXPECT_NEAR(c[0].x, 10, 1e-4f);
  EXPECT_NEAR(c[0].y, -20, 1e-4f);
  // Scaled and turned, the element reaches 20 units up and down but only 10 to each side. Without
  // the turn both answers would be the other way round.
  EXPECT_TRUE(e->ContainsWorldPoint({0, 15, 0}));
  EXPECT_FALSE(e->ContainsWorldPoint({15, 0, 0}));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsTheStretch) {
  root->SetRootSize({400, 300});
  RectTransform* e = Child(root, "E");
  e->SetAnchorMin({0, 0});
  e->SetAnchorMax({0.5f, 1});
  // Axis 0 is x. The anchors span half of 400, which is 200, so a width of 150 needs a delta of
  // 150 - 200 = -50. The anchors themselves stay as they are.
  e->SetSizeWithCurrentAnchors(0, 150);
  EXPECT_FLOAT_EQ(e->SizeDelta().x, -50);
  EXPECT_FLOAT_EQ(e->Size().x, 150);
}

// Moving a UI element through its Transform (a tween, a drag) sticks: the
// layout takes the move into the anchored position instead of undoing it.
TEST_F(RectTransformTest, MovesThroughTheTransformStick) {
  root->SetPivot({0, 0});
  root->SetRootSize({800, 600});
  RectTransform* e = Child(root, "E");
  e->SetAnchoredPosition({10, 20});
  // Written past the anchored position on purpose. With the root's pivot at its corner, local
  // positions count from the bottom-left of the screen.
  e->GetTransform()->SetLocalPosition({500, 400, 3});
  root->ApplyLayout();
  EXPECT_EQ(e->GetTransform()->LocalPosition(), Vector3(500, 400, 3));
  EXPECT_EQ(e->AnchoredPosition(), Vector2(100, 100));  // the reference point is the parent's centre (400, 300)
  // The anchor point moves from x 400 to 500 and the offset of 100 is kept, giving 600. The height
  // is unchanged, so y stays at 400, and z is left alone by the layout.
  root->SetRootSize({1000, 600});  // and it still follows its anchors afterwards
  EXPECT_EQ(e->GetTransform()->LocalPosition(), Vector3(600, 400, 3));
}
