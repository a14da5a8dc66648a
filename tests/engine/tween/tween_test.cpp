/*
 * Drives tweens frame by frame with a fixed step of 1/60 s, so a duration translates into an exact
 * number of frames. Creating a tween registers it and returns a handle; Frames then advances it,
 * writes the value to the object or callback and fires OnStart, OnUpdate and OnComplete. Most
 * checks stop one frame before an expected end and then step over it. The others cover the ways a
 * tween ends early: cancelled, its target destroyed, or the engine reset. Callbacks capture test
 * locals by reference, so no tween may run on after those locals are gone.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {
using namespace Engine;

// Stand-ins with the accessor shapes the UI graphics and rect transforms offer.
class ColoredThing : public Component {
 public:
  Color GetColor() const { return m_color; }
  void SetColor(const Color& c) { m_color = c; }
  Color m_color{0.2f, 0.4f, 0.6f, 1.0f};
};
class GroupThing : public Component {
 public:
  float Alpha() const { return m_alpha; }
  void SetAlpha(float a) { m_alpha = a; }
  float m_alpha = 1;
};
class AnchoredThing : public Component {
 public:
  Vector2 AnchoredPosition() const { return m_pos; }
  void SetAnchoredPosition(Vector2 p) { m_pos = p; }
  // The start differs from the targets used on both axes, so a tween that writes the wrong axis
  // shows up.
  Vector2 m_pos{5, -300};
};

class TweenTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = GameObject::Create("Target");
  }
  float ScaleX() const { return go->GetTransform()->LocalScale().x; }
  // Not held by an owning pointer; a test may destroy it, and must not read it afterwards.
  GameObject* go = nullptr;
};

TEST_F(TweenTest, ScaleEasesToTargetAndCallsBackInOrder) {
  std::vector<std::string> calls;
  int updates = 0;
  TweenHandle h = Tween::Scale(go, {3, 3, 3}, 0.5f)
                      .SetEase(Ease::InQuad)
                      .OnStart([&] { calls.push_back("start"); })
                      .OnUpdate([&](float) {
                        // Just the first update is listed, which keeps calls at three entries
                        // while updates counts all 30 frames.
                        if (updates++ == 0) calls.push_back("update");
                      })
                      .OnComplete([&] { calls.push_back("complete"); });
  EXPECT_GT(h.Id(), 0);
  EXPECT_TRUE(Tween::IsTweening(go));
  Frames(15);  // half way: eased 0.25 of the way from 1 to 3
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
  Frames(14);
  EXPECT_TRUE(h.IsActive());
  Frames(1);  // the 30th frame of 1/60 s ends the 0.5 s tween
  EXPECT_EQ(go->GetTransform()->LocalScale(), Vector3(3, 3, 3));
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(Tween::IsTweening(go));
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "complete"}));
  Frames(5);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
  bool started = false;
  Tween::Scale(go, {2, 2, 2}, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
  Frames(20);
  EXPECT_FALSE(started);
  EXPECT_EQ(ScaleX(), 1.0f);
  go->GetTransform()->SetLocalScale({0, 0, 0});  // changed during the delay: the tween starts from here
  // The delay is 30 frames, so this run ends it.
  Frames(10);
  EXPECT_TRUE(started);
  // 30 of 60 frames from the new start 0 to 2 gives 1. Had the start been read at creation, when
  // the scale was 1, the result would be 1.5.
  Frames(30);
  EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
  Frames(30);
  EXPECT_EQ(ScaleX(), 2.0f);
}

TEST_F(TweenTest, LoopsPingPongAndRepeatCounts) {
  struct Case {
    const char* name;
    bool pingPong;
    int count;
    // Frames from the start to OnComplete: three repeats take 3 * 10 = 30, two round trips 2 * 2 *
    // 10 = 40. Both -1 and 0 stand for endless here.
    int framesToComplete;  // 0 = never
    float finalValue;
  };
  // One leg is 10 frames; a ping-pong round trip is two legs.
  const Case cases[] = {
      {"ping-pong once", true, 1, 20, 0},
      {"ping-pong twice", true, 2, 40, 0},
      {"repeat three", false, 3, 30, 10},
      {"ping-pong endless", true, -1, 0, 0},
      {"repeat endless", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float value = -1;
    int completes = 0;
    TweenHandle h = Tween::Value(0.0f, 10.0f, 10 / 60.0f, [&](float v) { value = v; });
    h.OnComplete([&] { ++completes; });
    if (c.pingPong) h.SetLoopPingPong(c.count);
    else h.SetRepeat(c.count);
    Frames(10);
    EXPECT_NEAR(value, 10, 1e-3f) << c.name;  // the first leg's end
    Frames(5);
    EXPECT_NEAR(value, 5, 1e-3f) << c.name;  // half way back, or half way through the second run
    if (c.framesToComplete) {
      // 15 frames have already run, so this stops one short of the end: for 20 frames it runs 4
      // and reaches frame 19. The next single frame must complete the tween.
      Frames(c.framesToComplete - 16);
      EXPECT_EQ(completes, 0) << c.name;
      Frames(1);
      EXPECT_EQ(completes, 1) << c.name;
      EXPECT_EQ(value, c.finalValue) << c.name;
    } else {
      Frames(200);
      EXPECT_EQ(completes, 0) << c.name;
      EXPECT_TRUE(h.IsActive()) << c.name;
    }
    // The endless tweens still hold references to value and completes, which go out of scope here,
    // and later cases must start without them.
    Tween::CancelAll();
  }
}

TEST_F(TweenTest, CancelByObjectOrIdSkipsCompletion) {
  GameObject* other = GameObject::Create("Other");
  auto* colored = other->AddComponent<ColoredThing>();
  int completes = 0;
  Tween::Scale(go, {2, 2, 2}, 1).OnComplete([&] { ++completes; });
  TweenHandle move = Tween::MoveLocal(go, {5, 0, 0}, 1).OnComplete([&] { ++completes; });
  Tween::Alpha(colored, 0.0f, 1).OnComplete([&] { ++completes; });
  Frames(3);

  Tween::Cancel(move.Id());
  EXPECT_FALSE(move.IsActive());
  // The scale tween is still running; cancelling by id took away the move alone.
  EXPECT_TRUE(Tween::IsTweening(go));
  Tween::Cancel(go);
  EXPECT_FALSE(Tween::IsTweening(go));
  // A component's tweens belong to its object.
  EXPECT_TRUE(Tween::IsTweening(other));
  Tween::Cancel(colored);
  EXPECT_FALSE(Tween::IsTweening(other));
  // 70 frames outlast the 60-frame tweens, so one that had survived its cancel would have
  // completed by now.
  Frames(70);
  EXPECT_EQ(completes, 0);

  // Asked to, a cancel completes the tween's callback at once.
  Tween::Scale(go, {2, 2, 2}, 1).OnComplete([&] { ++completes; });
  Tween::Cancel(go, true);
  EXPECT_EQ(completes, 1);
  Tween::Cancel(12345);  // unknown ids are ignored
}

TEST_F(TweenTest, CancelFromInsideCallbacksIsSafe) {
  int updates = 0;
  // Declared before the tween is made because the callback captures it by reference and needs the
  // assigned handle when it first runs.
  TweenHandle h;
  h = Tween::Value(0.0f, 1.0f, 1, [&](float) {
    ++updates;
    h.Cancel();
  });
  int chained = 0;
  Tween::Scale(go, {2, 2, 2}, 0.1f).OnComplete([&] {
    Tween::Cancel(go);  // cancelling itself while completing, then starting anew
    // The tween started here must survive the Cancel just before it and the clean-up of the one
    // now completing. Two runs of 6 frames fit well within the 30 below.
    Tween::Scale(go, {1, 1, 1}, 0.1f).OnComplete([&] { ++chained; });
  });
  Frames(30);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, DestroyedTargetsEndQuietly) {
  int callbacks = 0;
  Tween::Scale(go, {2, 2, 2}, 1).OnUpdate([&](float) { ++callbacks; }).OnComplete([&] { ++callbacks; });
  GameObject* selfDestroying = GameObject::Create("Self");
  Tween::MoveLocal(selfDestroying, {1, 1, 1}, 1).OnUpdate([&](float) { DestroyImmediate(selfDestroying); });
  GameObject* holder = GameObject::Create("Holder");
  // A value tween has no object of its own; SetTarget ties its life to holder.
  Tween::Value(0.0f, 1.0f, 1, [&](float) { ++callbacks; }).SetTarget(holder);
  Frames(1);
  // One update from the scale tween and one from the value tween. The third tween destroyed its
  // own target during its first update.
  EXPECT_EQ(callbacks, 2);
  DestroyImmediate(go);
  Destroy(holder);  // deferred: gone at the end of this frame
  Frames(1);
  // Reset after the frame in which holder was still alive, as its tween may have updated once
  // more.
  callbacks = 0;
  Frames(80);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScale) {
  Time::SetTimeScale(0);
  float scaled = 0, unscaled = 0;
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; });
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; }).SetUseUnscaledTime();
  // 30 frames are exactly 0.5 s, so the unscaled tween has just finished while the scaled one has
  // not moved.
  Frames(30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, TransformAndGraphicKinds) {
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform()->SetLocalPosition({10, 0, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("Child", parent->GetTransform());
  Tween::Move(child, {20, 4, 0}, 0.1f);  // world position: local (5, 2) under the parent
  Tween::RotateZ(go, 0, -359, 0.1f);
  GameObject* spinner = GameObject::Create("Spinner");
  Tween::RotateAroundZ(spinner, 90, 0.1f);
  auto* colored = go->AddComponent<ColoredThing>();
  auto* group = go->AddComponent<GroupThing>();
  auto* anchored = go->AddComponent<AnchoredThing>();
  Tween::Alpha(colored, 0.25f, 0.1f);
  Tween::Alpha(group, 0.0f, 0.1f);
  // Two tweens share one position, so each has to keep the other's axis when it writes. Setting a
  // whole vector from its own start value would undo the other.
  Tween::AnchoredY(anchored, 50, 0.1f);
  Tween::AnchoredX(anchored, -5, 0.1f);
  Color seen;
  Vector2 seen2;
  Tween::Value(Color::black(), Color::white(), 0.1f, [&](Color c) { seen = c; });
  Tween::Value(Vector2{0, 0}, Vector2{4, -4}, 0.1f, [&](Vector2 v) { seen2 = v; }).SetEase(Ease::OutQuad);
  // Half of the 6 frames: the colour is midway, and the rotation is at -359 / 2 = -179.5, which
  // reads as 180.5.
  Frames(3);
  EXPECT_NEAR(seen.r, 0.5f, 1e-4f);
  EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().z, 360 - 179.5f, 1e-2f);
  Frames(3);

  EXPECT_NEAR(child->GetTransform()->LocalPosition().x, 5, 1e-4f);
  EXPECT_NEAR(child->GetTransform()->LocalPosition().y, 2, 1e-4f);
  EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().z, 1, 1e-2f);  // -359 reads as 1
  EXPECT_NEAR(spinner->GetTransform()->LocalEulerAngles().z, 90, 1e-2f);
  EXPECT_EQ(colored->m_color, Color(0.2f, 0.4f, 0.6f, 0.25f));  // colour kept, alpha changed
  EXPECT_EQ(group->m_alpha, 0.0f);
  EXPECT_EQ(anchored->m_pos, Vector2(-5, 50));
  EXPECT_EQ(seen, Color::white());
  EXPECT_EQ(seen2, Vector2(4, -4));
}

TEST_F(TweenTest, DelayedCallZeroDurationAndBadInput) {
  int calls = 0;
  Tween::DelayedCall(0.25f, [&] { ++calls; });
  Tween::Scale(go, {4, 4, 4}, 0).OnComplete([&] { ++calls; });  // finishes on its first frame
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ScaleX(), 4.0f);
  // Makes 14 frames in total. The 0.25 s call is due on the 15th, so it must not have fired yet.
  Frames(13);
  EXPECT_EQ(calls, 1);
  Frames(1);
  EXPECT_EQ(calls, 2);

  LogCapture log;
  // With a null object the handle is inactive, yet the chained setters must still be callable on
  // it.
  TweenHandle none = Tween::Scale(nullptr, {1, 1, 1}, 1).SetEase(Ease::OutBack).OnComplete([&] { ++calls; });
  EXPECT_EQ(log.Count("[Tween] Scale: no object to tween"), 1);
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, ResetDropsEveryTween) {
  int calls = 0;
  Tween::Value(0.0f, 1.0f, 1, [&](float) { ++calls; });
  App::Reset();
  EXPECT_EQ(Tween::Count(), 0);
  // Sets the 1/60 s clock again after the reset, so the five frames carry time in which a
  // surviving tween would have updated.
  Time::SetClock(std::make_shared<VirtualClock>(1.0 / 60.0));
  Frames(5);
  EXPECT_EQ(calls, 0);
}

}  // namespace
