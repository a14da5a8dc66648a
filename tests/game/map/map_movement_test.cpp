// Map movement on its own: bounds, the glide toward an alert, arrow-button
// steps and the camera drag, with small objects of their own.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/map/map.h"
#include "tests/support/test_support.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using MFN::Map::MapMover;

class MapMoverTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    map = Engine::GameObject::Create("Map")->GetTransform();
    mover = Engine::GameObject::Create("Mover")->AddComponent<MapMover>();
    mover->_map = map;
    mover->_manualMoveDistance = 0.5f;
    mover->_manualUpdateInterval = 0.1f;
    mover->_autoMoveSpeed = 10;
    mover->_bounds = {-4, 4, -2, 2};
  }
  Engine::Transform* map = nullptr;
  MapMover* mover = nullptr;
};

TEST_F(MapMoverTest, CheckBoundsClampsXAndYAndKeepsZ) {
  struct Case {
    Engine::Vector4 bounds;
    Vector3 in, out;
  };
  const Case cases[] = {
      {{-4, 4, -2, 2}, {1, 1, 7}, {1, 1, 7}},
      {{-4, 4, -2, 2}, {-9, 5, -3}, {-4, 2, -3}},
      {{-4, 4, -2, 2}, {9, -5, 0}, {4, -2, 0}},
      {{3, 1, 2, -2}, {0, 0, 0}, {1, -2, 0}},  // smallest above largest: the largest wins
  };
  for (const Case& c : cases) {
    mover->_bounds = c.bounds;
    EXPECT_EQ(mover->CheckBounds(c.in), c.out) << c.in.x << "," << c.in.y;
  }
}

TEST_F(MapMoverTest, GlideBringsThePointToTheOriginWithinBoundsAndEnds) {
  map->SetPosition({1, 0, 5});
  mover->MoveAutomaticallyToRescueLocation({3, 1, 2}, false);  // target (-2, -1, 3)
  EXPECT_TRUE(mover->IsMapMovingAutomatically());
  EXPECT_EQ(mover->MapLocationTarget(), Vector3(-2, -1, 3));
  Frames(1);
  const Vector3 first = map->Position();
  EXPECT_LT(first.x, 1);
  EXPECT_GT(first.x, -2);
  ASSERT_TRUE(Engine::App::RunUntil([&] { return !mover->IsMapMovingAutomatically(); }, 300));
  EXPECT_LT((map->Position() - Vector3(-2, -1, 3)).SqrMagnitude(), 0.0001f);

  // Off the bounds: the map stops at the nearest allowed place; z is not clamped.
  const float z = map->Position().z;  // the glide ended near, not exactly at, its target
  mover->MoveAutomaticallyToRescueLocation({10, -10, 0}, true);
  EXPECT_EQ(map->Position(), Vector3(-4, 2, z));
}

// With the screen's scale known, every frame of a glide and every button
// step moves the map by whole pixels, and the glide still ends within a pixel.
TEST_F(MapMoverTest, GlidesAndStepsMoveByWholePixelsOnceThePixelSizeIsKnown) {
  constexpr float kPpu = 37.3f;
  mover->_pixelsPerUnit = kPpu;
  auto wholePixels = [&](Vector3 from, Vector3 to) {
    for (float d : {(to.x - from.x) * kPpu, (to.y - from.y) * kPpu})
      if (std::fabs(d - std::round(d)) > 1e-2f) return false;
    return true;
  };
  map->SetPosition({1.01f, 0.3f, 5});
  mover->MoveAutomaticallyToRescueLocation({3, 1, 2}, false);
  Vector3 last = map->Position();
  int frames = 0;
  while (mover->IsMapMovingAutomatically() && frames++ < 300) {
    Frames(1);
    EXPECT_TRUE(wholePixels(last, map->Position())) << "frame " << frames;
    last = map->Position();
  }
  EXPECT_GT(frames, 3) << "it glided";
  EXPECT_LT((map->Position() - mover->MapLocationTarget()).Magnitude(), 1.5f / kPpu);

  mover->MoveMapViaButtons({1, 0});
  Frames(1);
  EXPECT_TRUE(wholePixels(last, map->Position()));
  EXPECT_NE(map->Position(), last);
  mover->StopManuallMovement();
}

TEST_F(MapMoverTest, ButtonStepsRepeatAtTheIntervalUntilStoppedAndAreIgnoredDuringAGlide) {
  mover->MoveMapViaButtons({1, 0});
  EXPECT_TRUE(mover->IsMapMovingManually());
  EXPECT_FLOAT_EQ(map->Position().x, -0.5f);  // the first step is immediate
  Frames(5);
  EXPECT_FLOAT_EQ(map->Position().x, -0.5f);
  Frames(1);  // 0.1 s
  EXPECT_FLOAT_EQ(map->Position().x, -1.0f);
  Frames(60);
  EXPECT_FLOAT_EQ(map->Position().x, -4.0f);  // held at the bound
  mover->StopManuallMovement();
  EXPECT_FALSE(mover->IsMapMovingManually());

  mover->MoveMapViaButtons({0, -1});
  EXPECT_FLOAT_EQ(map->Position().y, 0.5f);
  // Lifting the first touch stops the steps.
  Engine::Input::FeedPointerDown(0, {10, 10});
  Frames(1);
  Engine::Input::FeedPointerUp(0, {10, 10});
  Frames(1);
  EXPECT_FALSE(mover->IsMapMovingManually());

  // A glide stops the steps and, once it moves (a second after the touch), blocks new ones.
  Frames(60);
  mover->MoveMapViaButtons({0, 1});
  mover->MoveAutomaticallyToRescueLocation({0, 0, 0}, false);
  EXPECT_FALSE(mover->IsMapMovingManually());
  mover->MoveMapViaButtons({0, 1});
  EXPECT_FALSE(mover->IsMapMovingManually());
}

TEST_F(MapMoverTest, AGlideWaitsWhileAFingerIsDownAndForASecondAfter) {
  // A finger lands (reaching for an alert) just before a new alert asks for a glide.
  Engine::Input::FeedPointerDown(0, {10, 10});
  Frames(1);
  mover->MoveAutomaticallyToRescueLocation({3, 1, 0}, false);
  EXPECT_TRUE(mover->IsMapMovingAutomatically());
  Frames(90);  // the finger stays down for 1.5 s
  EXPECT_EQ(map->Position(), Vector3(0, 0, 0));
  Engine::Input::FeedPointerUp(0, {10, 10});
  Frames(58);  // just under a second after the lift
  EXPECT_EQ(map->Position(), Vector3(0, 0, 0));
  Frames(4);
  EXPECT_LT(map->Position().x, 0.0f);  // now it sets off
  ASSERT_TRUE(Engine::App::RunUntil([&] { return !mover->IsMapMovingAutomatically(); }, 300));
  EXPECT_LT((map->Position() - Vector3(-3, -1, 0)).SqrMagnitude(), 0.0001f);

  // The mouse button holds it the same way, and an arrow press while it waits takes over.
  Engine::Input::FeedMouseButtonDown(0, {10, 10});
  Frames(1);
  const Vector3 before = map->Position();
  mover->MoveAutomaticallyToRescueLocation({-3, 0, 0}, false);
  Frames(30);
  EXPECT_EQ(map->Position(), before);
  mover->MoveMapViaButtons({-1, 0});
  EXPECT_TRUE(mover->IsMapMovingManually());
  EXPECT_FALSE(mover->IsMapMovingAutomatically());
  EXPECT_FLOAT_EQ(map->Position().x, before.x + 0.5f);
  Engine::Input::FeedMouseButtonUp(0, {10, 10});
}

TEST(ArrowBtnsTest, DirectionCodesBecomeTranslationsOnceEnabled) {
  Marrowfen::Testing::EngineTest::SourcePath("");  // nothing else of the engine is needed
  Engine::App::Reset();
  auto* arrows = Engine::GameObject::Create("Arrows")->AddComponent<ArrowBtns>();
  std::vector<Vector2> raised;
  arrows->Event_MoveMap.Subscribe([&](Vector2 t) { raised.push_back(t); });
  arrows->UE_MoveMap(0);
  EXPECT_TRUE(raised.empty()) << "not enabled yet";
  arrows->EnableBtns();
  for (int code : {0, 1, 2, 3, 7, -1}) arrows->UE_MoveMap(code);
  EXPECT_EQ(raised, (std::vector<Vector2>{{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {0, 0}, {0, 0}}));
  Engine::App::Reset();
}

class CameraDragTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetResolution(200, 100);
    Engine::GameObject* go = Engine::GameObject::Create("Camera");
    go->GetTransform()->SetPosition({0, 0, -10});
    camera = go->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(1);  // view 4 x 2 world units: 50 px per unit
  }
  Fernhall::CameraDragController* AddDrag(Engine::BoxCollider2D* box) {
    auto* drag = Engine::GameObject::CreateInactive("Drag")->AddComponent<Fernhall::CameraDragController>();
    drag->_camera = camera;
    drag->_boxColliderBounds = box;
    drag->GetGameObject()->SetActive(true);
    return drag;
  }
  void Drag(Vector2 from, Vector2 to) {
    Engine::Input::FeedPointerDown(0, from);
    Frames(1);
    Engine::Input::FeedPointerMove(0, to);
    Frames(1);
  }
  Engine::Camera* camera = nullptr;
};

TEST_F(CameraDragTest, TheViewFollowsTheDragAndStaysInsideTheBox) {
  auto* box = Engine::GameObject::Create("Bounds")->AddComponent<Engine::BoxCollider2D>();
  box->SetSize({6, 4});  // the camera may move 1 unit either way
  AddDrag(box);
  Drag({100, 50}, {75.4f, 59.6f});  // left and up by half a unit / a fifth: whole pixels, so 25 and 10
  EXPECT_NEAR(camera->GetTransform()->Position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(camera->GetTransform()->Position().y, -0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->GetTransform()->Position().z, -10);
  Engine::Input::FeedPointerMove(0, {0, 200});
  Frames(1);
  EXPECT_NEAR(camera->GetTransform()->Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(camera->GetTransform()->Position().y, -1.0f, 1e-4f);
}

TEST_F(CameraDragTest, WithoutABoxItLogsOnceAndDragsAsIfTheBoxWereThePointAtTheOrigin) {
  Engine::LogCapture log;
  Fernhall::CameraDragController* drag = AddDrag(nullptr);
  EXPECT_EQ(log.Count("[CameraDragController] Start: Has not bounds collider. It probably should have."), 1);
  Drag({100, 50}, {50, 50});
  // Both limits cross for a point-sized box; the lower one is tested first and wins.
  EXPECT_NEAR(camera->GetTransform()->Position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(camera->GetTransform()->Position().y, 1.0f, 1e-4f);
  drag->_useBounds = false;
  drag->_dragY = false;
  Engine::Input::FeedPointerMove(0, {40, 0});
  Frames(1);
  EXPECT_NEAR(camera->GetTransform()->Position().x, 1.2f, 1e-4f);
  EXPECT_NEAR(camera->GetTransform()->Position().y, 1.0f, 1e-4f) << "y no longer follows";
}

}  // namespace
