/*
 * Tests a component that locks a button for about three seconds after a tap and pulses it. Taps go
 * through the event system to the button, whose click handler counts them and passes them on to
 * SingleClick. The counter thus shows what the button let through, while the component's flag, the
 * button and the trigger show the lock. Time passes only through Frames, at about 60 frames a
 * second.
 */
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "tests/support/test_support.h"
#include "utilities/single_click.h"

using namespace Engine;

namespace {
// A button on an overlay canvas whose tap is bound to SingleClick, tapped through the event system.
class SingleClickTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(400, 300);
    SceneManager::RegisterScene("SingleClick", [](Scene&) {});
    SceneManager::LoadSceneImmediate("SingleClick");
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    c->AddComponent<GraphicRaycaster>();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    go = GameObject::Create("Button", c->GetTransform());
    EnsureRectTransform(go)->SetSizeDelta({100, 100});
    go->AddComponent<Image>();
    button = go->AddComponent<Button>();
    trigger = go->AddComponent<EventTrigger>();
    // Added after the button and the trigger, so that both exist when it looks for them.
    single = go->AddComponent<Fernhall::SingleClick>();
    button->onClick.Subscribe([this] {
      ++taps;
      // The check matters once a test has destroyed the component while the button and this
      // handler live on.
      if (single) single->OnInteraction();
    });
  }
  void Tap() {
    // The middle of the 400 x 300 screen, where the button lies.
    events->PointerDown(0, {200, 150});
    events->PointerUp(0, {200, 150});
  }
  EventSystem* events = nullptr;
  GameObject* go = nullptr;
  Button* button = nullptr;
  EventTrigger* trigger = nullptr;
  Ref<Fernhall::SingleClick> single;
  int taps = 0;
};
}  // namespace

TEST_F(SingleClickTest, FindsItsButtonAndTrigger) {
  EXPECT_EQ(single->button.Get(), button);
  EXPECT_EQ(single->eventTrigger.Get(), trigger);
  EXPECT_TRUE(single->IsInteractive);
}

TEST_F(SingleClickTest, SecondTapWithinTheDelayIsIgnoredAndALaterOnePulsesAgain) {
  Tap();
  EXPECT_FALSE(single->IsInteractive);
  EXPECT_FALSE(button->Interactable());
  EXPECT_FALSE(trigger->Enabled());
  Frames(3);
  EXPECT_GT(go->GetTransform()->LocalScale().x, 1.0f);  // pulsing towards 1.1
  Frames(20);
  EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.0f, 1e-4f);  // and back

  Frames(60);  // 1.4 s in: still locked, the button ignores the tap
  Tap();
  EXPECT_EQ(taps, 1);
  single->OnInteraction();  // called directly while locked: nothing happens
  // No new pulse has begun, which shows that the direct call was turned away by the component
  // itself and not by the button.
  EXPECT_FALSE(Tween::IsTweening(go));

  // 3 + 20 + 60 + 120 = 203 frames, about 3.4 s after the first tap.
  Frames(120);  // past 3 s
  EXPECT_TRUE(single->IsInteractive);
  EXPECT_TRUE(button->Interactable());
  EXPECT_TRUE(trigger->Enabled());
  Tap();
  EXPECT_EQ(taps, 2);
  EXPECT_TRUE(Tween::IsTweening(go));
}

TEST_F(SingleClickTest, DestroyedBeforeTheUnlockLeavesTheButtonAlone) {
  Tap();
  // Destroys the component alone; the button stays and can still be examined.
  GameObject::DestroyImmediate(single.Get());
  // About 3.3 s, longer than the lock would have lasted.
  Frames(200);
  EXPECT_FALSE(button->Interactable());  // the pending unlock was cancelled with it
}
