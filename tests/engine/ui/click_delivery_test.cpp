/*
 * Tests how pointer input becomes down, up and click calls on handlers. Input is fed to the
 * engine, a stepped frame lets the event system process it, the raycaster answers with the boxes
 * under the pointer, and the recorders write what they receive into one shared log. The boxes are
 * fixed screen areas that do not follow their objects, so a test that destroys an object has to
 * take its box away as well.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/math/rect.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "tests/support/test_support.h"

using namespace Engine;

namespace {
// Reports fixed screen boxes as hits, so delivery can be tested apart from layout.
class BoxRaycaster : public BaseRaycaster {
 public:
  struct Box {
    Rect rect;
    GameObject* object;
    int order;
  };
  std::vector<Box> boxes;
  void Raycast(const PointerEventData& d, std::vector<RaycastResult>& out) override {
    // Hits go out in list order, unsorted, so choosing the front-most one is left to the event
    // system.
    for (auto& b : boxes)
      if (b.rect.Contains(d.position)) {
        RaycastResult r;
        r.gameObject = b.object;
        r.sortingOrder = b.order;
        out.push_back(r);
      }
  }
};

// Records every pointer event it gets, by the object's name.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // Has to be set before the first event, because the handlers use it unchecked. Make does so as
  // it adds the component.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back("down " + GetGameObject()->Name()); }
  void OnPointerUp(PointerEventData&) override { log->push_back("up " + GetGameObject()->Name()); }
  void OnPointerClick(PointerEventData& d) override {
    log->push_back("click " + GetGameObject()->Name() + " x" + std::to_string(d.clickCount));
  }
};

class ClickDeliveryTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::RegisterScene("Clicks", [](Scene&) {});
    SceneManager::LoadSceneImmediate("Clicks");
    system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Has to exist before Make is called, since Make adds its box to this caster.
    caster = GameObject::Create("Raycaster")->AddComponent<BoxRaycaster>();
    a = Make("A", {0, 0, 100, 100}, 0);
    b = Make("B", {200, 0, 100, 100}, 0);
  }
  GameObject* Make(const char* name, Rect r, int order) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Recorder>()->log = &log;
    caster->boxes.push_back({r, go, order});
    return go;
  }
  // Through engine input, as the window or a script would feed it.
  void Tap(Vector2 down, Vector2 up, int finger = 0) {
    // Down, move and up each get a frame of their own, so they are processed as separate steps. A
    // tap that stays in place skips the move and takes two frames.
    Input::FeedPointerDown(finger, down);
    Frames(1);
    if (down != up) {
      Input::FeedPointerMove(finger, up);
      Frames(1);
    }
    Input::FeedPointerUp(finger, up);
    Frames(1);
  }
  std::vector<std::string> log;
  EventSystem* system = nullptr;
  BoxRaycaster* caster = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
};
}  // namespace

TEST_F(ClickDeliveryTest, DownAndUpOnTheSameElementClicks) {
  // The pointer travels between press and release but stays inside A's box, so it still counts as
  // a click.
  Tap({50, 50}, {60, 40});
  EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A", "click A x1"}));
}

TEST_F(ClickDeliveryTest, ReleasingElsewhereIsNoClickButThePressedElementHearsTheUp) {
  Tap({50, 50}, {250, 50});
  // B lies under the release yet logs nothing: the up goes to the object that took the down.
  EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A"}));
  log.clear();
  Tap({500, 500}, {50, 50});  // down on nothing, up on A
  EXPECT_TRUE(log.empty());
}

TEST_F(ClickDeliveryTest, TheFrontMostHitTakesThePointer) {
  // This box is listed after A's, so taking the first hit would give A. The sorting order of 5
  // against 0 has to decide.
  GameObject* front = Make("Front", {0, 0, 50, 50}, 5);
  (void)front;
  Tap({25, 25}, {25, 25});
  EXPECT_EQ(log, (std::vector<std::string>{"down Front", "up Front", "click Front x1"}));
}

TEST_F(ClickDeliveryTest, HandlersAreFoundOnParentsAndMustBeEnabled) {
  GameObject* child = GameObject::Create("Child", a->GetTransform());
  // The child has no recorder of its own. Its order of 9 beats A's 0, so it takes the hit and the
  // event has to climb to A.
  caster->boxes.insert(caster->boxes.begin(), {{0, 0, 10, 10}, child, 9});
  Tap({5, 5}, {5, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A", "click A x1"}));

  log.clear();
  // A is now hit both through the child and by its own box, but a disabled handler gets nothing.
  a->GetComponent<Recorder>()->SetEnabled(false);
  Tap({5, 5}, {5, 5});
  EXPECT_TRUE(log.empty());
}

TEST_F(ClickDeliveryTest, QuickSecondClickCountsUp) {
  Tap({50, 50}, {50, 50});
  Tap({50, 50}, {50, 50});
  EXPECT_EQ(log.back(), "click A x2");
  // 60 frames are one second, long enough for the click count to start again at 1.
  Frames(60);
  Tap({50, 50}, {50, 50});
  EXPECT_EQ(log.back(), "click A x1");
}

TEST_F(ClickDeliveryTest, TwoFingersClickTwoElements) {
  Input::FeedPointerDown(1, {50, 50});
  Input::FeedPointerDown(2, {250, 50});
  Frames(1);
  // The fingers lift in the opposite order to their presses, so each up must be matched by finger
  // id. Both clicks count x1, as the fingers do not add to each other's count.
  Input::FeedPointerUp(2, {250, 50});
  Input::FeedPointerUp(1, {50, 50});
  Frames(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "click A x1"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "click B x1"), 1);
}

TEST_F(ClickDeliveryTest, MouseReportedAsFirstTouchClicksOnce) {
  // With this on, one mouse press could reach the event system both as a mouse button and as a
  // touch. The log must still hold a single down, up and click.
  Input::SetMouseAsFirstTouch(true);
  Input::FeedMouseButtonDown(0, {50, 50});
  Frames(1);
  Input::FeedMouseButtonUp(0, {50, 50});
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A", "click A x1"}));
}

TEST_F(ClickDeliveryTest, EventTriggerForwardsOnlyWhileEnabled) {
  auto* trigger = b->AddComponent<EventTrigger>();
  int clicks = 0;
  trigger->PointerClick.Subscribe([&](PointerEventData&) { ++clicks; });
  Tap({250, 50}, {250, 50});
  // The second tap finds the trigger switched off, so the counter stays at 1.
  trigger->SetEnabled(false);
  Tap({250, 50}, {250, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickDeliveryTest, AHandlerThatDestroysItsObjectEndsTheClickSafely) {
  auto* trigger = a->AddComponent<EventTrigger>();
  // A disappears while its own down event is still being delivered.
  trigger->PointerDown.Subscribe([&](PointerEventData&) { GameObject::DestroyImmediate(a); });
  caster->boxes.erase(caster->boxes.begin());
  caster->boxes.push_back({{0, 0, 100, 100}, a, 0});
  Input::FeedPointerDown(0, {50, 50});
  Frames(1);
  // The box holds a plain pointer to A, so it has to go before the up makes the raycaster read it
  // again.
  caster->boxes.clear();  // the destroyed object is no longer reported
  Input::FeedPointerUp(0, {50, 50});
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"down A"}));
  // The pressed object is gone, so the release finds nothing to send an up or a click to.
  EXPECT_EQ(system->GetPointerData(0)->pointerPress.Get(), nullptr);
}
