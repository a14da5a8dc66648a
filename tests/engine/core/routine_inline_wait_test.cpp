// Condition awaiters written inline in a co_await, with capturing lambdas.
// GCC 12 used to free the awaiter's std::function twice here; these run under
// ASan in the sanitizer build, where a double destruction is a hard failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/detail/world.h"
#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

class Host : public Component {
 public:
  int a = 0, b = 0, c = 0;
  std::vector<std::string> steps;

  void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(Time::FrameCount())); }

  Routine OnThis() {
    co_await WaitUntil{[this] { return a > 0; }};
    Mark("this");
  }
};

// Waits in a loop; each lambda holds four references, too many for
// std::function's local buffer, so a double destruction frees the heap twice.
Routine Passes(Host& h, int passes) {
  int& a = h.a;
  int& b = h.b;
  int& c = h.c;
  int target = 0;
  for (int i = 0; i < passes; ++i) {
    ++target;
    co_await WaitUntil{[&] { return a + b + c >= target; }};
    h.Mark("until" + std::to_string(i));
    co_await WaitWhile{[&] { return a + b + c < target + 10 && c == 0; }};
    h.Mark("while" + std::to_string(i));
  }
  h.Mark("end");
}

class InlineConditionWaits : public EngineTest {
 protected:
  Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
};

TEST_F(InlineConditionWaits, ReferenceCapturesInALoopResumeWhenTheirConditionsChange) {
  Host* h = MakeHost();
  auto handle = h->StartCoroutine(Passes(*h, 2));
  Frames(2);
  EXPECT_TRUE(h->steps.empty());
  h->a = 1;  // first until holds
  Frames(1);
  EXPECT_EQ(h->steps, (std::vector<std::string>{"until0@3"}));
  h->c = 1;  // while ends, and the second until already holds
  Frames(3);
  EXPECT_EQ(h->steps, (std::vector<std::string>{"until0@3", "while0@4", "until1@5", "while1@6", "end@6"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);
}

// The coroutine frame is torn down while suspended on an inline awaiter.
TEST_F(InlineConditionWaits, StoppingOrDestroyingWhileSuspendedFreesTheWaitOnce) {
  Host* h = MakeHost();
  h->StartCoroutine(Passes(*h, 3));
  h->StartCoroutine(h->OnThis());
  Frames(2);
  h->StopAllCoroutines();
  Frames(1);
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);

  Host* g = MakeHost();
  g->StartCoroutine(Passes(*g, 3));
  g->StartCoroutine(g->OnThis());
  g->a = 1;
  Frames(1);
  GameObject::DestroyImmediate(g->GetGameObject());
  Frames(2);
  EXPECT_EQ(World::Get().RunningRoutineCount(), 0);
  EXPECT_TRUE(h->steps.empty());
}

// Value captures go in a named lambda; the awaiter itself stays inline. The
// shared count shows every copy of the capture was released exactly once.
TEST_F(InlineConditionWaits, NamedLambdaWithValueCapturesReleasesThemOnce) {
  auto flag = std::make_shared<bool>(false);
  std::vector<std::string> steps;
  auto body = [](std::shared_ptr<bool> flag, std::vector<std::string>& steps) -> Routine {
    auto raised = [flag] { return *flag; };
    co_await WaitUntil{raised};
    steps.push_back("raised");
    auto lowered = [flag] { return *flag; };
    co_await WaitWhile{lowered};
    steps.push_back("lowered");
  };
  MakeHost()->StartCoroutine(body(flag, steps));
  Frames(2);
  *flag = true;
  Frames(1);
  *flag = false;
  Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"raised", "lowered"}));
  EXPECT_EQ(flag.use_count(), 1);
}

}  // namespace
