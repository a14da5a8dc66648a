/*
 * Exercises scene loading, object templates and events by writing callbacks as strings into a log
 * and comparing their order. The fixture registers two small scenes, loads the first at once and
 * clears the log, so a test begins with that scene's Start still pending. Tests then step frames
 * and take the log, which empties it, so a comparison covers only what happened since the last
 * clearing. The event test at the end uses no fixture and keeps its own list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

// Shared by all Noters and the scene-loaded handler, so entries from different objects fall into
// one order. It outlives a test, which is why SetUp clears it.
std::vector<std::string> g_log;

class Noter : public Component {
 public:
  explicit Noter(std::string tag) : m_tag(std::move(tag)) {}
  const std::string& Tag() const { return m_tag; }

 protected:
  void Awake() override { g_log.push_back(m_tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(m_tag + ".OnEnable"); }
  void Start() override { g_log.push_back(m_tag + ".Start"); }
  void OnDisable() override { g_log.push_back(m_tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(m_tag + ".OnDestroy"); }

 private:
  std::string m_tag;
};

using V = std::vector<std::string>;

class Scenes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    SceneManager::RegisterScene("one", [](Scene&) { GameObject::Create("a")->AddComponent<Noter>("A"); });
    SceneManager::RegisterScene("two", [](Scene&) { GameObject::Create("b")->AddComponent<Noter>("B"); });
    // Subscribed before the first load; whatever that load writes is dropped by the clear at the
    // end of SetUp.
    m_loadedId = SceneManager::SceneLoaded().Subscribe([](Scene& s) { g_log.push_back("loaded:" + s.Name()); });
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("one"));
    g_log.clear();
  }
  void TearDown() override {
    // The id kept by SetUp removes exactly this handler, before the base class tears down.
    SceneManager::SceneLoaded().Unsubscribe(m_loadedId);
    EngineTest::TearDown();
  }
  static V Take() {
    auto c = g_log;
    g_log.clear();
    return c;
  }
  static std::string Active() { return SceneManager::GetActiveScene()->Name(); }

  Event<Scene&>::Id m_loadedId = 0;
};

TEST_F(Scenes, AsyncLoadReportsProgressThenActivatesWithTheLifecycleInOrder) {
  // Lets A.Start run and discards it, so the list compared below begins with the teardown of scene
  // one.
  Frames(1);
  Take();
  auto op = SceneManager::LoadSceneAsync("two");
  ASSERT_TRUE(op);
  EXPECT_EQ(op->Progress(), 0.0f);
  int completed = 0;
  // Subscribing after the request is still in time, because completion comes only in a later
  // frame.
  op->Completed.Subscribe([&](AsyncOperation& o) {
    ++completed;
    g_log.push_back("completed:" + o.SceneName());
  });
  Frames(1);
  // The first frame brings progress to 0.9 with the old scene still active; the swap takes the
  // second.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(Active(), "one");
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(Active(), "two");
  // Old scene torn down, new one created, then the notifications; Start waits for the next frame.
  EXPECT_EQ(Take(), (V{"A.OnDisable", "A.OnDestroy", "B.Awake", "B.OnEnable", "loaded:two", "completed:two"}));
  // Two frames rather than one, to show that Start runs once and isn't repeated.
  Frames(2);
  EXPECT_EQ(Take(), (V{"B.Start"}));
  EXPECT_EQ(completed, 1);
}

TEST_F(Scenes, HeldActivationStaysAtNinetyPercentUntilAllowed) {
  auto op = SceneManager::LoadSceneAsync("two");
  op->SetAllowSceneActivation(false);
  Frames(10);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(Active(), "one");
  // A.Start was pending from SetUp. Nothing else in ten frames means neither the teardown of scene
  // one nor the creation of scene two has begun.
  EXPECT_EQ(Take(), (V{"A.Start"}));
  op->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(Active(), "two");
}

TEST_F(Scenes, PersistentObjectsSurviveLoadsUntouchedAndOthersDoNot) {
  auto* keep = GameObject::Create("keep");
  keep->AddComponent<Noter>("K");
  auto* child = GameObject::Create("keepChild", keep->GetTransform());
  // A Ref turns false once its object is destroyed, which a raw pointer could not tell.
  Ref<GameObject> keepRef(keep), childRef(child);
  SceneManager::DontDestroyOnLoad(child);  // moves the whole root
  Ref<GameObject> dropped(GameObject::Create("dropped"));
  Take();
  ASSERT_TRUE(SceneManager::LoadScene("two"));
  // The load takes effect during this frame, and K.Start, pending since creation, runs in it too.
  Frames(1);
  EXPECT_EQ(Active(), "two");
  EXPECT_TRUE(keepRef);
  EXPECT_TRUE(childRef);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(keep->GetScene(), SceneManager::PersistentScene());
  auto calls = Take();
  // Take above dropped K.Awake and K.OnEnable, so a count of 1 also proves that the load caused no
  // disable or second enable on K.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c[0] == 'K'; }), 1)
      << "only K.Start expected";
}

TEST_F(Scenes, TimeSinceLevelLoadRestartsOnEachSingleLoad) {
  Frames(30);
  // 30 frames of 1/60 s make 0.5 s.
  EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.5f, 1e-4f);
  SceneManager::LoadScene("two");
  Frames(1);
  // The frame that performs the load reads zero; the six after it make 0.1 s.
  EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.0f, 1e-6f);
  Frames(6);
  EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.1f, 1e-4f);
  // The total time ignores the load: 30 + 1 + 6 = 37 frames.
  EXPECT_NEAR(Time::TimeSinceStart(), 37.0f / 60.0f, 1e-4f);
}

TEST_F(Scenes, UnknownSceneLogsAnErrorAndTheCurrentSceneStays) {
  LogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
  EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
  Frames(3);
  EXPECT_EQ(Active(), "one");
  EXPECT_EQ(log.Count(LogLevel::Error, "[SceneManager] Scene 'nowhere' couldn't be loaded because it is not registered"),
            2);
  // No A.OnDisable or A.OnDestroy: a refused load leaves the old scene running.
  EXPECT_EQ(Take(), (V{"A.Start"}));
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndItsObjects) {
  SceneManager::LoadScene("two", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(Active(), "one");
  // A.Start comes ahead of the new scene's callbacks. B.Start is absent, as it waits for the next
  // frame.
  EXPECT_EQ(Take(), (V{"A.Start", "B.Awake", "B.OnEnable", "loaded:two"}));
  EXPECT_EQ(FindObjectsOfType<Noter>().size(), 2u);
}

// ---- object templates ----------------------------------------------------------

TEST_F(Scenes, TemplatesBuildTheirTreeUnderTheParentBeforeAnyAwake) {
  // -1 tells an Awake that never ran from one that ran and found no Noters, which gives 0.
  int seenInAwake = -1;
  struct Counter : Component {
    int* seen = nullptr;
    explicit Counter(int* s) : seen(s) {}
    // Reads 2 only if both children and their Noters exist by now. Had Awake run as soon as the
    // component was added, before the children were made, it would read 0.
    void Awake() override { *seen = static_cast<int>(GetGameObject()->GetComponentsInChildren<Noter>().size()); }
  };
  ObjectTemplates::Register("Pair", [&](Transform* parent) {
    auto* root = GameObject::Create("pair", parent);
    root->AddComponent<Counter>(&seenInAwake);
    GameObject::Create("left", root->GetTransform())->AddComponent<Noter>("L");
    GameObject::Create("right", root->GetTransform())->AddComponent<Noter>("R");
    return root;
  });
  auto* holder = GameObject::Create("holder");
  Take();
  GameObject* made = ObjectTemplates::Instantiate("Pair", holder->GetTransform());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTransform()->Parent(), holder->GetTransform());
  EXPECT_EQ(seenInAwake, 2);
  // Counter writes nothing to the log; the left child comes first because it was created first.
  EXPECT_EQ(Take(), (V{"L.Awake", "L.OnEnable", "R.Awake", "R.OnEnable"}));
  GameObject* second = ObjectTemplates::Instantiate("Pair");
  ASSERT_NE(second, nullptr);
  // With no parent given, the new tree goes into the active scene.
  EXPECT_EQ(second->GetScene(), SceneManager::GetActiveScene());
  EXPECT_NE(second->InstanceId(), made->InstanceId());
}

TEST_F(Scenes, TemplateWhoseCreationRemovesItGivesNone) {
  struct SelfRemoving : Component {
    // Destroys the object while it is still being instantiated, so Instantiate has to notice and
    // return null instead of a dangling pointer.
    void Awake() override { DestroyImmediate(GetGameObject()); }
  };
  ObjectTemplates::Register("Gone", [](Transform* parent) {
    auto* root = GameObject::Create("gone", parent);
    root->AddComponent<SelfRemoving>();
    return root;
  });
  EXPECT_EQ(ObjectTemplates::Instantiate("Gone"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 1);  // only "a" of scene one
}

TEST_F(Scenes, UnknownTemplateLogsAndReturnsNone) {
  LogCapture log;
  EXPECT_EQ(ObjectTemplates::Instantiate("Ghost"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "[ObjectTemplates] No object template named 'Ghost'"), 1);
}

// ---- events ----------------------------------------------------------------------

TEST(Events, HandlersChangingTheListDuringARaise) {
  Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of the handlers, which capture them by reference and so read the ids that
  // Subscribe returns only afterwards.
  Event<int>::Id self = 0, later = 0;
  self = e.Subscribe([&](int v) {
    calls.push_back("self" + std::to_string(v));
    e.Unsubscribe(self);
  });
  e.Subscribe([&](int v) {
    calls.push_back("adder" + std::to_string(v));
    // Limited to the first raise, so just one extra handler is ever added.
    if (v == 1) e.Subscribe([&](int w) { calls.push_back("added" + std::to_string(w)); });
    e.Unsubscribe(later);
  });
  later = e.Subscribe([&](int v) { calls.push_back("later" + std::to_string(v)); });
  e.Raise(1);
  // The third handler is removed before its turn and is not called; the one added during the raise
  // has to wait for the next.
  EXPECT_EQ(calls, (V{"self1", "adder1"}));
  calls.clear();
  e.Raise(2);
  EXPECT_EQ(calls, (V{"adder2", "added2"}));
  // The adder and the handler it added remain. Unsubscribing the same id again in the second raise
  // changed nothing.
  EXPECT_EQ(e.ListenerCount(), 2);
  e.Clear();
  EXPECT_FALSE(e.HasListeners());
}

}  // namespace
