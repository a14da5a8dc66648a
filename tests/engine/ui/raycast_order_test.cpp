/*
 * Checks the order in which things under a pointer are reported when overlay graphics, a camera
 * canvas and colliders overlap. The tests build a small stack, ask HitNames for a screen point and
 * compare the names from front to back. World units cover 100 pixels and the origin is at pixel
 * (400, 300), so a 2 x 2 collider there spans pixels 300 to 500 by 200 to 400.
 */
#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;
using Names = std::vector<std::string>;

namespace {
class RaycastOrderTest : public Marrowfen::Testing::UiTest {};
}  // namespace

// Overlay UI first (later siblings in front), then colliders nearest first.
TEST_F(RaycastOrderTest, OverlappingUiAndCollidersComeFrontMostFirst) {
  AddImage("Back", {300, 200, 200, 200});
  AddImage("Front", {350, 250, 50, 50});
  AddCollider("FarBox", {0, 0, 5}, {2, 2});
  AddCollider("NearBox", {0, 0, 1}, {2, 2});
  EXPECT_EQ(HitNames({375, 275}), (Names{"Front", "Back", "NearBox", "FarBox"}));
  // Inside Back and both colliders, but left of and below Front.
  EXPECT_EQ(HitNames({310, 210}), (Names{"Back", "NearBox", "FarBox"}));
  EXPECT_EQ(HitNames({10, 10}), Names{});
}

TEST_F(RaycastOrderTest, GraphicsLeftOutOfRayCasts) {
  Image* front = AddImage("Front", {300, 200, 200, 200});
  // Back is created later and would lie in front, so it is moved behind its sibling.
  AddImage("Back", {300, 200, 200, 200})->GetTransform()->SetAsFirstSibling();
  // Placed relative to Front, so it covers pixels 300 to 350 by 200 to 250 and contains the tested
  // point.
  Image* child = AddImage("Child", {0, 0, 50, 50}, front->GetTransform());
  EXPECT_EQ(HitNames({310, 210}), (Names{"Child", "Front", "Back"}));

  child->SetRaycastTarget(false);
  EXPECT_EQ(HitNames({310, 210}), (Names{"Front", "Back"}));

  auto* group = front->GetGameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(HitNames({310, 210}), (Names{"Back"}));

  // The group blocks again, so only the inactive object can explain why Front is missing next.
  group->SetBlocksRaycasts(true);
  front->GetGameObject()->SetActive(false);
  EXPECT_EQ(HitNames({310, 210}), (Names{"Back"}));
}

// A canvas in front of the camera sorts with the sprites by sorting order.
TEST_F(RaycastOrderTest, CameraCanvasSortsWithSpritesBySortingOrder) {
  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(5);
  canvas->SetSortingOrder(10);
  AddImage("Panel", {300, 200, 200, 200});
  BoxCollider2D* low = AddCollider("LowSprite", {0, 0, 0}, {2, 2}, 0);
  EXPECT_EQ(HitNames({400, 300}), (Names{"Panel", "LowSprite"}));
  EXPECT_EQ(HitNames({305, 205}), (Names{"Panel", "LowSprite"}));  // both corners, through the camera
  // 5 pixels outside the shared corner of panel and sprite.
  EXPECT_EQ(HitNames({295, 195}), Names{});
  // The panel's plane is nearer to the camera than the sprite, yet 20 against 10 puts the sprite
  // first: sorting order outranks distance.
  low->GetComponent<SpriteRenderer>()->SetSortingOrder(20);
  EXPECT_EQ(HitNames({400, 300}), (Names{"LowSprite", "Panel"}));
}

// Two cameras: the hits of the one drawn later (higher depth) come first.
TEST_F(RaycastOrderTest, HigherCameraDepthComesFirst) {
  GameObject* top = GameObject::Create("TopCamera");
  // Far enough to the side that each camera sees only its own collider, although both look at it
  // through the same centre pixel.
  top->GetTransform()->SetPosition({100, 0, -10});
  auto* cam2 = top->AddComponent<Camera>();
  cam2->SetOrthographicSize(3);
  cam2->SetDepth(1);
  top->AddComponent<Physics2DRaycaster>();
  AddCollider("UnderMain", {0, 0, 0}, {2, 2});
  AddCollider("UnderTop", {100, 0, 4}, {2, 2});
  EXPECT_EQ(HitNames({400, 300}), (Names{"UnderTop", "UnderMain"}));
}

TEST_F(RaycastOrderTest, PointerOverUiIsReported) {
  AddImage("Panel", {0, 0, 100, 100});
  events->PointerMove(-1, {50, 50});
  EXPECT_TRUE(events->IsPointerOverGameObject(-1));
  events->PointerMove(-1, {500, 500});
  EXPECT_FALSE(events->IsPointerOverGameObject(-1));
}
