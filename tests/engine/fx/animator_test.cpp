/*
 * Drives an animator through triggers, conditions, clip events and frame callbacks. The fixture
 * builds an object with a child panel and three clips, and writes event callbacks, raised event
 * names and clip endings into one list, so tests can compare their order. Frames last 1/60 s,
 * which turns clip lengths into frame counts: 0.5 s is 30 frames. The last two tests destroy the
 * animated object from inside its own callbacks, where the animator must stop at once.
 */
#include "engine/fx/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {
using namespace Engine;

// A loading display's animator: Idle, then "Show" scales the panel up over
// 0.5 s and "Hide" scales it down; both report their end by an event.
class AnimatorTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    display = GameObject::Create("Display");
    panel = GameObject::Create("Panel", display->GetTransform());
    panel->GetTransform()->SetLocalScale({0, 0, 0});
    animator = display->AddComponent<Animator>();
    animator->AddParameter("Show", AnimatorParameterType::Trigger);
    animator->AddParameter("Hide", AnimatorParameterType::Trigger);
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f);
    idle->SetLooping(true);
    auto show = std::make_shared<AnimationClip>("Show", 0.5f);
    // The keys are pairs of time and scale, and the track finds the child by its name.
    show->AddTrack(AnimationTracks::LocalScale("Panel", {{0, 0}, {0.5f, 1}}));
    // Placed at the very end of the clip, so it must still fire in the step that finishes it.
    show->AddEvent({0.5f, "ShowAnimationEvent", [this] { calls.push_back("show-end"); }});
    auto hide = std::make_shared<AnimationClip>("Hide", 0.25f);
    hide->AddTrack(AnimationTracks::LocalScale("Panel", {{0, 1}, {0.25f, 0}}));
    hide->AddEvent({0.25f, "HideAnimationEvent", [this] { calls.push_back("hide-end"); }});
    // Added first and without a Play call, this is the state the animator starts in and returns to
    // after reactivation.
    animator->AddState("Idle", idle);
    animator->AddState("Show", show);
    animator->AddState("Hide", hide);
    // An empty source state means from any state: the tests enter Show from Idle and Hide from
    // Show.
    animator->AddTriggerTransition("", "Show", "Show");
    animator->AddTriggerTransition("", "Hide", "Hide");
    animator->ClipEnded.Subscribe([this](const std::string& clip) { calls.push_back("ended:" + clip); });
    animator->EventRaised.Subscribe([this](const std::string& name) { calls.push_back("event:" + name); });
  }
  float PanelScale() const { return panel->GetTransform()->LocalScale().x; }

  GameObject* display = nullptr;
  GameObject* panel = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> calls;
};

TEST_F(AnimatorTest, TriggersPlayClipsAndReportTheirEnd) {
  EXPECT_EQ(animator->CurrentState(), "Idle");
  // 70 frames are about 1.17 s, past the first cycle's end at 60 frames and well short of the
  // second at 120.
  Frames(70);  // the looping idle clip ends a cycle each second
  EXPECT_EQ(calls, std::vector<std::string>{"ended:Idle"});
  calls.clear();

  animator->SetTrigger("Show");
  Frames(15);
  EXPECT_EQ(animator->CurrentState(), "Show");
  // 15 frames are 0.25 s, half of the clip. One frame changes the scale by about 0.033, so being a
  // frame off would fail.
  EXPECT_NEAR(PanelScale(), 0.5f, 0.02f);
  EXPECT_TRUE(calls.empty());
  Frames(15);
  EXPECT_EQ(PanelScale(), 1.0f);
  // The event's own callback runs first, then the EventRaised listeners, and the end of the clip
  // is reported last.
  EXPECT_EQ(calls, (std::vector<std::string>{"show-end", "event:ShowAnimationEvent", "ended:Show"}));
  Frames(30);  // a finished clip holds its last pose and reports once
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(PanelScale(), 1.0f);

  calls.clear();
  animator->SetTrigger("Hide");
  // 0.25 s, the full length of the Hide clip.
  Frames(15);
  EXPECT_EQ(PanelScale(), 0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide-end", "event:HideAnimationEvent", "ended:Hide"}));
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndReactivationRestarts) {
  animator->SetTrigger("Show");
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Show");
  Frames(40);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ended:Show"), 1);  // not re-entered by a stale trigger

  // Switching the object off and on drops the state in progress, and Idle is back without a frame
  // being stepped.
  display->SetActive(false);
  display->SetActive(true);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ConditionsExitTimeAndUnknownParameters) {
  animator->AddParameter("Open", AnimatorParameterType::Bool);
  animator->AddParameter("Level", AnimatorParameterType::Int);
  // Both conditions must hold, and the final false lets the transition happen without waiting for
  // the clip to end.
  animator->AddTransition({"Idle", "Show", {{"Open", AnimatorCondition::Mode::If}, {"Level", AnimatorCondition::Mode::Greater, 2}}, false});
  // With no conditions, only the end of the clip triggers this one.
  animator->AddTransition({"Show", "Idle", {}, true});  // back to idle when the show is over
  animator->SetBool("Open", true);
  Frames(2);
  EXPECT_EQ(animator->CurrentState(), "Idle");  // Level is still 0
  animator->SetInteger("Level", 3);
  animator->SetBool("Open", false);
  Frames(2);
  // Level now passes but Open doesn't, so one condition alone is not enough.
  EXPECT_EQ(animator->CurrentState(), "Idle");
  animator->SetBool("Open", true);
  Frames(2);
  EXPECT_EQ(animator->CurrentState(), "Show");
  // Cleared before Show ends; otherwise both conditions would still hold and Idle would lead
  // straight back to Show.
  animator->SetBool("Open", false);
  // Together with the two frames above this makes 31, just enough for the 30 frames of Show.
  Frames(29);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  // Unlike a trigger, an integer is not used up by the transition it allowed.
  EXPECT_EQ(animator->GetInteger("Level"), 3);

  EXPECT_TRUE(animator->HasParameter("Show"));
  EXPECT_FALSE(animator->HasParameter("Missing"));
  LogCapture log;
  animator->SetTrigger("Missing");
  animator->Play("Nowhere");
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Animator] SetTrigger: parameter 'Missing' does not exist on 'Display'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Animator] Play: state 'Nowhere' does not exist"), 1);
  // Unknown names only log a warning and leave the current state as it was.
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, OnFrameCallbackAndDestructionFromAnEvent) {
  std::vector<float> times;
  auto pulse = std::make_shared<AnimationClip>("Pulse", 0.1f);
  pulse->SetOnFrame([&](GameObject& g, float t) {
    EXPECT_EQ(&g, display);
    times.push_back(t);
  });
  // Steps fall at 0.0167, 0.0333 and 0.05 s, so the third is the first to pass 0.04.
  pulse->AddEvent({0.04f, "Gone", [this] { DestroyImmediate(display); }});
  animator->AddState("Pulse", pulse);
  animator->Play("Pulse");
  Frames(10);  // destroyed half way through its own event: nothing after it runs
  EXPECT_EQ(times.size(), 4u);  // entry, then three steps; the third passes 0.04 s
  // The frame callback for 0.05 s was recorded, so it runs before the event that destroys the
  // object.
  EXPECT_NEAR(times[3], 0.05f, 1e-4f);
}

TEST_F(AnimatorTest, StateThatDestroysItsObjectOnEntry) {
  animator->AddParameter("Boom", AnimatorParameterType::Trigger);
  auto boom = std::make_shared<AnimationClip>("Boom", 1.0f);
  // Runs already on entry, while the transition is still being carried out, so the animator
  // disappears in the middle of its own update.
  boom->SetOnFrame([this](GameObject&, float) { DestroyImmediate(display); });
  animator->AddState("Boom", boom);
  animator->AddTriggerTransition("", "Boom", "Boom");
  animator->SetTrigger("Boom");
  Frames(3);  // entered during the frame's step: nothing of the animator is touched afterwards
  EXPECT_TRUE(calls.empty());
}

}  // namespace
