/*
 * Checks a state machine whose states are child objects with at most one active, and then the
 * engine's singleton base class. A probe on each state logs its name with a plus or minus when it
 * is switched on or off, so tests see both which state is active and the order of the switches.
 * Taking the log empties it, so comparisons cover only the latest steps. The singleton tests load
 * scenes to show that one instance survives and later copies are removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

std::vector<std::string> g_calls;
using V = std::vector<std::string>;

// A component of a state: notes when its state is switched on and off.
class StateProbe : public Component {
 protected:
  void OnEnable() override { g_calls.push_back(GetGameObject()->Name() + "+"); }
  void OnDisable() override { g_calls.push_back(GetGameObject()->Name() + "-"); }
};

class StateMachines : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  static V Take() {
    auto c = g_calls;
    g_calls.clear();
    return c;
  }
  // Builds a machine with states A, B, C the way a scene builder does, adding
  // the machine before or after its states.
  SceneStateMachine* Build(bool machineFirst, bool activateInitial = true, const char* initial = nullptr) {
    // The settings below are assigned after AddComponent and still take effect, so the machine
    // must not choose its state before this scope ends. It ends when Build returns, and callers
    // find the initial state already active without stepping a frame.
    BuildScope scope;
    auto* go = GameObject::Create("machine");
    SceneStateMachine* m = nullptr;
    if (machineFirst) m = go->AddComponent<SceneStateMachine>();
    for (const char* name : {"A", "B", "C"}) {
      auto* s = GameObject::Create(name, go->GetTransform());
      s->AddComponent<SceneState>();
      s->AddComponent<StateProbe>();
    }
    if (!machineFirst) m = go->AddComponent<SceneStateMachine>();
    m->ActivateInitialState = activateInitial;
    // Left unset, the machine starts in its first child, A.
    if (initial) m->InitialState = go->GetTransform()->Find(initial)->GetGameObject();
    return m;
  }
  // Joins the names of the active states: an empty string means none, and two letters would reveal
  // two states active at once.
  static std::string ActiveStates(SceneStateMachine* m) {
    std::string out;
    for (GameObject* s : m->States())
      if (s->ActiveSelf()) out += s->Name();
    return out;
  }
};

TEST_F(StateMachines, ExactlyOneStateIsActiveAndOnlyItsComponentsAreEnabled) {
  for (bool machineFirst : {true, false}) {
    SCOPED_TRACE(machineFirst ? "machine added first" : "machine added last");
    auto* m = Build(machineFirst);
    EXPECT_EQ(ActiveStates(m), "A");
    EXPECT_EQ(m->CurrentState()->Name(), "A");
    // A single entry shows that B and C were never enabled, not even briefly while the machine was
    // being built.
    EXPECT_EQ(Take(), (V{"A+"}));
    // Removing the machine switches its active state off; the second Take drops that entry before
    // the next pass.
    DestroyImmediate(m->GetGameObject());
    Take();
  }
}

TEST_F(StateMachines, InitialStateSettingAndNoInitialState) {
  auto* m = Build(true, true, "B");
  EXPECT_EQ(ActiveStates(m), "B");
  EXPECT_EQ(Take(), (V{"B+"}));
  DestroyImmediate(m->GetGameObject());
  Take();
  m = Build(true, false);
  // Without an initial state, all three children are switched off and no probe is ever enabled.
  EXPECT_EQ(ActiveStates(m), "");
  EXPECT_EQ(m->CurrentState(), nullptr);
  EXPECT_TRUE(Take().empty());
  m->Next();  // from no state: the first one
  EXPECT_EQ(ActiveStates(m), "A");
}

TEST_F(StateMachines, ChangeNextAndExitSwitchStatesInOrder) {
  auto* m = Build(true);
  std::vector<std::string> changed;
  // Subscribed after the initial activation, so A is missing from the list; leaving the last state
  // reports null.
  m->StateChanged.Subscribe([&](GameObject* g) { changed.push_back(g ? g->Name() : "none"); });
  Take();
  EXPECT_TRUE(m->ChangeState("C"));
  // The old state is switched off before the new one is switched on.
  EXPECT_EQ(Take(), (V{"A-", "C+"}));
  m->Next();  // nothing after the last
  // Next does not wrap around, and the comparison below, which begins with C-, shows it wrote
  // nothing.
  EXPECT_EQ(ActiveStates(m), "C");
  m->ChangeState(m->States()[1]);
  EXPECT_EQ(Take(), (V{"C-", "B+"}));
  // A state asks to move on only while it is the current one.
  m->States()[0]->GetComponent<SceneState>()->Next();
  // The request came from A while B was current, so it was ignored.
  EXPECT_EQ(ActiveStates(m), "B");
  m->CurrentSceneState()->Next();
  EXPECT_EQ(ActiveStates(m), "C");
  EXPECT_TRUE(m->CurrentSceneState()->IsCurrent());
  m->ExitState();
  EXPECT_EQ(ActiveStates(m), "");
  // Covers everything since C-, B+ was taken: B to C, then the exit from C.
  EXPECT_EQ(Take(), (V{"B-", "C+", "C-"}));
  // Four real changes give four entries; the ignored calls raised nothing.
  EXPECT_EQ(changed, (V{"C", "B", "C", "none"}));
}

TEST_F(StateMachines, UnknownOrForeignStatesAreRefusedWithALogLine) {
  LogCapture log;
  auto* m = Build(true);
  auto* stranger = GameObject::Create("stranger");
  EXPECT_FALSE(m->ChangeState("Z"));
  m->ChangeState(stranger);
  // Neither an unknown name nor an object from outside the machine disturbs the current state.
  EXPECT_EQ(ActiveStates(m), "A");
  EXPECT_EQ(log.Count(LogLevel::Error, "[SceneStateMachine] No state named 'Z' under 'machine'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[SceneStateMachine] 'stranger' is not a state of 'machine'"), 1);
}

// ---- the engine's process-wide singleton ------------------------------------------

class Keeper : public Singleton<Keeper> {
 public:
  // Static, so it carries over between tests; each singleton test sets it to zero first.
  static inline int registrations = 0;

 protected:
  void OnRegistration() override { ++registrations; }
};

TEST_F(StateMachines, SingletonIsCreatedOnceAndSurvivesSceneLoads) {
  Keeper::registrations = 0;
  SceneManager::RegisterScene("s1", [](Scene&) {});
  SceneManager::LoadSceneImmediate("s1");
  // Asking HasInstance creates nothing, whereas Instance creates the object on first use.
  EXPECT_FALSE(Keeper::HasInstance());
  Keeper* k = Keeper::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(Keeper::Instance(), k);
  // An object made on demand is named after its type and placed in the persistent scene, so the
  // reload below leaves it alone.
  EXPECT_EQ(k->GetGameObject()->Name(), TypeName<Keeper>());
  EXPECT_EQ(k->GetGameObject()->GetScene(), SceneManager::PersistentScene());
  SceneManager::LoadSceneImmediate("s1");
  EXPECT_EQ(Keeper::Instance(), k);
  EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(Keeper::registrations, 1);
}

TEST_F(StateMachines, SingletonDuplicatesDestroyThemselves) {
  Keeper::registrations = 0;
  // A scene that carries its own Keeper, loaded twice: the second copy goes.
  SceneManager::RegisterScene("withKeeper", [](Scene&) { GameObject::Create("authored")->AddComponent<Keeper>(); });
  SceneManager::LoadSceneImmediate("withKeeper");
  Keeper* first = Keeper::Instance();
  ASSERT_NE(first, nullptr);
  // The scene's own component became the instance, so no object named after the type was made.
  EXPECT_EQ(first->GetGameObject()->Name(), "authored");
  SceneManager::LoadSceneImmediate("withKeeper");
  // The second load builds another copy, which gives way to the one that survived.
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
  auto* extra = GameObject::Create("extra");
  // The duplicate destroys itself while being added, so AddComponent returns null and its result
  // can't be used unchecked.
  EXPECT_EQ(extra->AddComponent<Keeper>(), nullptr);
  EXPECT_EQ(Keeper::registrations, 1);
  DestroyImmediate(first->GetGameObject());
  // Destroying the instance also clears its registration, so HasInstance doesn't report a dead
  // object.
  EXPECT_FALSE(Keeper::HasInstance());
}

}  // namespace
