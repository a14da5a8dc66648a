/*
 * Checks when routines start, wait, resume and stop, and how calls scheduled with Invoke behave. A
 * test typically starts a routine on a Host component, steps the engine with Frames(), and
 * compares the frame numbers noted in a Trace or the ticks counted by Forever(). Frame numbers
 * begin at 0 in a test, so a step taken inside StartCoroutine reads @0 and the first Frames(1)
 * gives @1. Several tests also check that the world has no running routine left.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/detail/world.h"
#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

// A component that only hosts routines.
class Host : public Component {};

// Records the frame number at each step of a routine.
struct Trace {
  std::vector<std::string> steps;
  void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

using V = std::vector<std::string>;

class Routines : public EngineTest {
 protected:
  Host* MakeHost(const std::string& name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
};

// With frames = 2, started at frame 0: begin@0, tick@1, tick@2, end@2. The end falls in the frame
// of the last tick because no wait lies between them.
Routine WaitFrames(Trace& t, int frames) {
  t.Mark("begin");
  for (int i = 0; i < frames; ++i) {
    co_await WaitForNextFrame{};
    t.Mark("tick");
  }
  t.Mark("end");
}

TEST_F(Routines, RunsAtOnceUpToFirstWaitThenOncePerFrame) {
  Trace t;
  auto handle = MakeHost()->StartCoroutine(WaitFrames(t, 2));
  EXPECT_EQ(t.steps, (V{"begin@0"}));
  EXPECT_TRUE(handle.IsRunning());
  Frames(3);
  EXPECT_EQ(t.steps, (V{"begin@0", "tick@1", "tick@2", "end@2"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);
}

TEST_F(Routines, RoutineStartedDuringUpdateResumesNextFrameNotSameFrame) {
  Trace t;
  struct Starter : Component {
    Trace* t = nullptr;
    bool started = false;
    void Update() override {
      if (!started) {
        started = true;
        // Called in frame 1, in the middle of the update pass: the routine runs to its first wait
        // here, and must not be resumed again before frame 2.
        StartCoroutine(WaitFrames(*t, 1));
      }
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Starter>();
  s->t = &t;
  Frames(2);
  EXPECT_EQ(t.steps, (V{"begin@1", "tick@2", "end@2"}));
}

Routine WaitSeconds(Trace& t, float seconds, bool realtime) {
  if (realtime)
    co_await WaitForSecondsRealtime{seconds};
  else
    co_await WaitForSeconds{seconds};
  t.Mark("done");
}

// Frames at 1/60 s each; the wait starts at frame 0 (time 0).
struct SecondsCase {
  const char* name;
  float seconds;
  float timeScale;
  bool realtime;
  int doneFrame;  // frame in which the routine resumes
};

class RoutineSeconds : public Routines, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineSeconds, ResumesInFirstFrameAtOrPastTheDeadline) {
  const auto& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Trace t;
  MakeHost()->StartCoroutine(WaitSeconds(t, c.seconds, c.realtime));
  Frames(c.doneFrame - 1);
  EXPECT_TRUE(t.steps.empty()) << "resumed early: " << (t.steps.empty() ? "" : t.steps[0]);
  Frames(1);
  EXPECT_EQ(t.steps, (V{"done@" + std::to_string(c.doneFrame)}));
}

// A frame adds 1/60 s times the time scale to scaled time: 0.5 s takes 30 frames at scale 1, 60 at
// 0.5 and 15 at 2. The realtime wait still takes 30 at scale 0.25, where a scaled one would take
// 120. Zero seconds still waits for the next frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineSeconds,
    ::testing::Values(SecondsCase{"zero_seconds_is_next_frame", 0.0f, 1.0f, false, 1},
                      SecondsCase{"half_second", 0.5f, 1.0f, false, 30},
                      SecondsCase{"half_speed_doubles_scaled_wait", 0.5f, 0.5f, false, 60},
                      SecondsCase{"double_speed_halves_scaled_wait", 0.5f, 2.0f, false, 15},
                      SecondsCase{"realtime_ignores_time_scale", 0.5f, 0.25f, true, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ScaledWaitNeverResumesWhilePausedButRealtimeDoes) {
  Time::SetTimeScale(0.0f);
  Trace scaled, real;
  auto* host = MakeHost();
  host->StartCoroutine(WaitSeconds(scaled, 0.1f, false));
  host->StartCoroutine(WaitSeconds(real, 0.1f, true));
  Frames(30);
  EXPECT_TRUE(scaled.steps.empty());
  EXPECT_EQ(real.steps.size(), 1u);
  Time::SetTimeScale(1.0f);
  // 0.1 s is 6 frames at 1/60 s, so 7 leaves one to spare. The 30 paused frames above add nothing
  // to scaled time.
  Frames(7);
  EXPECT_EQ(scaled.steps.size(), 1u);
}

TEST_F(Routines, EndOfFrameWaitResumesAfterLateUpdateInTheSameFrame) {
  Trace t;
  struct Late : Component {
    Trace* t = nullptr;
    void LateUpdate() override { t->Mark("late"); }
  };
  GameObject::Create("late")->AddComponent<Late>()->t = &t;
  auto body = [](Trace& t) -> Routine {
    co_await WaitForNextFrame{};
    t.Mark("frame");
    co_await WaitForEndOfFrame{};
    t.Mark("endOfFrame");
  };
  MakeHost()->StartCoroutine(body(t));
  Frames(2);
  // The routine's frame step comes before LateUpdate and its end-of-frame step after it, both in
  // frame 1.
  EXPECT_EQ(t.steps, (V{"frame@1", "late@1", "endOfFrame@1", "late@2"}));
}

TEST_F(Routines, ConditionIsPolledEachFrameAndNotBeforeTheNextFrame) {
  int polls = 0;
  bool ready = true;  // already true when the wait begins: still waits for the next frame
  Trace t;
  // The captures live in the lambda object, not in the coroutine frame, so body has to be a named
  // variable that outlives the routine; a temporary lambda would leave the resumed routine with a
  // dangling closure.
  auto body = [&]() -> Routine {
    co_await WaitUntil{[&] {
      ++polls;
      return ready;
    }};
    t.Mark("until");
    ready = false;
    co_await WaitWhile{[&] { return !ready; }};
    t.Mark("while");
  };
  MakeHost()->StartCoroutine(body());
  EXPECT_EQ(polls, 0);
  Frames(1);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(t.steps, (V{"until@1"}));
  // The second wait begins in frame 1; ready stays false through frames 2 to 4, so the routine
  // resumes in frame 5.
  Frames(3);
  EXPECT_EQ(t.steps.size(), 1u);
  ready = true;
  Frames(1);
  EXPECT_EQ(t.steps, (V{"until@1", "while@5"}));
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItFinishes) {
  Trace t;
  auto child = [](Trace& t) -> Routine {
    t.Mark("child");
    co_await WaitForNextFrame{};
    co_await WaitForNextFrame{};
    t.Mark("childEnd");
  };
  auto instant = [](Trace& t) -> Routine {
    t.Mark("instant");
    co_return;
  };
  auto parent = [&](Trace& t) -> Routine {
    co_await instant(t);  // finishes at once: no frame passes
    t.Mark("afterInstant");
    co_await child(t);
    t.Mark("parentEnd");
  };
  MakeHost()->StartCoroutine(parent(t));
  Frames(3);
  EXPECT_EQ(t.steps, (V{"instant@0", "afterInstant@0", "child@0", "childEnd@2", "parentEnd@2"}));
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);
}

// Never ends by itself, so only a stop or the loss of its owner can finish it. It counts after the
// wait, which makes ticks the number of times it was resumed.
Routine Forever(int& ticks) {
  for (;;) {
    co_await WaitForNextFrame{};
    ++ticks;
  }
}

TEST_F(Routines, StopByHandleByNameAndAll) {
  auto* host = MakeHost();
  int a = 0, b = 0, c = 0, d = 0;
  auto ha = host->StartCoroutine(Forever(a));
  host->StartCoroutine("named", Forever(b));
  host->StartCoroutine("named", Forever(c));
  host->StartCoroutine("other", Forever(d));
  Frames(1);
  host->StopCoroutine(ha);
  EXPECT_FALSE(ha.IsRunning());
  host->StopCoroutine("named");
  Frames(2);
  // All four ticked once in frame 1; only d runs on for two more frames. Stopping by name stops
  // both routines that share it.
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{1, 1, 1, 3}));
  host->StopAllCoroutines();
  Frames(1);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);
}

TEST_F(Routines, StoppingAParentStopsTheRoutineItAwaits) {
  int childTicks = 0;
  bool parentResumed = false;
  auto parent = [&]() -> Routine {
    co_await Forever(childTicks);
    parentResumed = true;
  };
  auto* host = MakeHost();
  auto h = host->StartCoroutine("p", parent());
  Frames(2);
  host->StopCoroutine(h);
  Frames(2);
  // Two ticks from before the stop and none after, though the handle stands for the parent.
  EXPECT_EQ(childTicks, 2);
  EXPECT_FALSE(parentResumed);
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);
}

TEST_F(Routines, RoutineThatStopsItselfRunsToItsNextWaitAndNoFurther) {
  auto* host = MakeHost();
  Trace t;
  RoutineHandle self;
  auto body = [&]() -> Routine {
    // StartCoroutine runs the body to its first wait before it returns, so self is still unset at
    // this point. Waiting here delays the use of self to frame 1, when it has been assigned.
    co_await WaitForNextFrame{};
    host->StopCoroutine(self);
    t.Mark("afterStop");
    co_await WaitForNextFrame{};
    t.Mark("never");
  };
  self = host->StartCoroutine(body());
  Frames(3);
  EXPECT_EQ(t.steps, (V{"afterStop@1"}));
  EXPECT_FALSE(self.IsRunning());
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);
}

TEST_F(Routines, SelfStoppedRoutineThatThenAwaitsAnotherStopsThatOneToo) {
  auto* host = MakeHost();
  int childTicks = 0;
  RoutineHandle self;
  auto body = [&]() -> Routine {
    co_await WaitForNextFrame{};
    host->StopCoroutine(self);
    co_await Forever(childTicks);
  };
  self = host->StartCoroutine(body());
  Frames(3);
  // Forever counts only after its first wait, so 0 shows the awaited routine was never resumed.
  EXPECT_EQ(childTicks, 0);
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);
}

// Which way the owner goes away, and whether the routine lives on a child object.
struct OwnerGoneCase {
  const char* name;
  // The host then sits on a child of root while the action is applied to root.
  bool onChild;
  enum { Deactivate, Destroy, DestroyImmediate, DisableComponent } how;
  bool stops;
};

class RoutineOwnerGone : public Routines, public ::testing::WithParamInterface<OwnerGoneCase> {};

TEST_P(RoutineOwnerGone, StopsWhenTheOwnersObjectGoesAway) {
  const auto& c = GetParam();
  auto* root = GameObject::Create("root");
  auto* owner = c.onChild ? GameObject::Create("child", root->GetTransform()) : root;
  auto* host = owner->AddComponent<Host>();
  int ticks = 0;
  auto h = host->StartCoroutine(Forever(ticks));
  Frames(1);
  switch (c.how) {
    case OwnerGoneCase::Deactivate: root->SetActive(false); break;
    case OwnerGoneCase::Destroy: Engine::Destroy(root); break;
    case OwnerGoneCase::DestroyImmediate: Engine::DestroyImmediate(root); break;
    case OwnerGoneCase::DisableComponent: host->SetEnabled(false); break;
  }
  // Destroy takes effect at the end of the frame, so right after the call the routine still runs.
  EXPECT_EQ(h.IsRunning(), c.how == OwnerGoneCase::Destroy || !c.stops);
  Frames(3);
  // One tick comes from the frame before the switch. Destroy allows one more in the frame it ends,
  // giving 2; the other stopping ways give 1, and a routine that keeps running reaches 1 + 3 = 4.
  EXPECT_EQ(ticks, c.stops ? 1 + (c.how == OwnerGoneCase::Destroy) : 4);
  EXPECT_EQ(h.IsRunning(), !c.stops);
  if (c.how == OwnerGoneCase::Deactivate) {
    root->SetActive(true);  // reactivation does not bring it back
    Frames(1);
    EXPECT_EQ(ticks, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineOwnerGone,
    ::testing::Values(OwnerGoneCase{"deactivate_own_object", false, OwnerGoneCase::Deactivate, true},
                      OwnerGoneCase{"deactivate_parent", true, OwnerGoneCase::Deactivate, true},
                      OwnerGoneCase{"destroy_at_end_of_frame", false, OwnerGoneCase::Destroy, true},
                      OwnerGoneCase{"destroy_parent_immediately", true, OwnerGoneCase::DestroyImmediate, true},
                      // Disabling only the component keeps its routines, as game code expects.
                      OwnerGoneCase{"disable_component_keeps_running", false, OwnerGoneCase::DisableComponent,
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
  LogCapture log;
  auto* go = GameObject::Create("sleepy");
  auto* host = go->AddComponent<Host>();
  go->SetActive(false);
  int ticks = 0;
  auto h = host->StartCoroutine("r", Forever(ticks));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[Routine] Routine 'r' couldn't be started because the game object 'sleepy' is inactive"),
            1);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineWithALogLine) {
  LogCapture log;
  auto body = []() -> Routine {
    co_await WaitForNextFrame{};
    // Thrown in frame 1, after a wait, so it surfaces while the frame runs and not in the
    // StartCoroutine call; the routine beside it on the same host still gets both ticks.
    throw std::runtime_error("boom");
  };
  int ticks = 0;
  auto* host = MakeHost();
  auto h = host->StartCoroutine(body());
  host->StartCoroutine(Forever(ticks));
  Frames(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Routine] Routine ended by an exception: boom"), 1);
}

// ---- scheduled calls ---------------------------------------------------------

TEST_F(Routines, InvokeRunsOnceAfterScaledSecondsAndCancelInvokeByNameDropsIt) {
  auto* host = MakeHost();
  std::vector<std::string> ran;
  host->Invoke("later", 0.5f, [&] { ran.push_back("later@" + std::to_string(Time::FrameCount())); });
  host->Invoke("cancelled", 0.1f, [&] { ran.push_back("cancelled"); });
  host->Invoke("kept", 0.1f, [&] { ran.push_back("kept@" + std::to_string(Time::FrameCount())); });
  EXPECT_TRUE(host->IsInvoking("cancelled"));
  host->CancelInvoke("cancelled");
  EXPECT_FALSE(host->IsInvoking("cancelled"));
  EXPECT_TRUE(host->IsInvoking("kept"));
  Frames(40);
  // At 1/60 s a frame, 0.1 s is due in frame 6 and 0.5 s in frame 30; running 40 frames also shows
  // that neither call repeats.
  EXPECT_EQ(ran, (V{"kept@6", "later@30"}));
  EXPECT_FALSE(host->IsInvoking("later"));
}

TEST_F(Routines, ScheduledCallsOfADestroyedComponentAreDroppedAndCancelAllWorks) {
  auto* a = MakeHost("a");
  auto* b = MakeHost("b");
  int ranA = 0, ranB = 0;
  a->Invoke("x", 0.1f, [&] { ++ranA; });
  b->Invoke("x", 0.1f, [&] { ++ranB; });
  b->Invoke("y", 0.1f, [&] { ++ranB; });
  Engine::DestroyImmediate(a->GetGameObject());
  // Without a name this drops both of b's calls; a's call goes with its component. All were due in
  // frame 6, well within the 20 frames run next.
  b->CancelInvoke();
  Frames(20);
  EXPECT_EQ(ranA + ranB, 0);
}

}  // namespace
