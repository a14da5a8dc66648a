/*
 * Checks the order in which the engine calls a component's lifecycle methods. Probe components
 * append a tagged line to the shared g_calls for their callbacks; a test changes objects, scenes
 * or frames, then compares what Take() hands back. Take() also empties the list, so a comparison
 * covers only what happened since the last one. A few tests look at references and ids instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

std::vector<std::string> g_calls;

class Probe : public Component {
 public:
  explicit Probe(std::string tag = "P") : m_tag(std::move(tag)) {}
  // Runs after the Update line is recorded, so whatever it triggers is listed behind it.
  std::function<void()> onUpdate;

 protected:
  void Awake() override { g_calls.push_back(m_tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(m_tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(m_tag + ".Start"); }
  void Update() override {
    g_calls.push_back(m_tag + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_calls.push_back(m_tag + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(m_tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(m_tag + ".OnDestroy"); }

 private:
  std::string m_tag;
};

class Lifecycle : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The list outlives a test, so lines left from an earlier one are dropped here.
    g_calls.clear();
  }
  std::vector<std::string> Take() {
    auto c = g_calls;
    g_calls.clear();
    return c;
  }
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, AddToActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>("A");
  EXPECT_EQ(Take(), (V{"A.Awake", "A.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (V{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  auto* go = GameObject::CreateInactive("a");
  go->AddComponent<Probe>("A");
  Frames(1);
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"A.Awake", "A.OnEnable"}));
  go->SetActive(false);
  EXPECT_EQ(Take(), (V{"A.OnDisable"}));
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"A.OnEnable"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenInPreOrder) {
  auto* parent = GameObject::Create("p");
  parent->AddComponent<Probe>("P");
  auto* child = GameObject::Create("c", parent->GetTransform());
  child->AddComponent<Probe>("C");
  auto* hidden = GameObject::CreateInactive("h", parent->GetTransform());
  hidden->AddComponent<Probe>("H");
  Take();
  parent->SetActive(false);
  // H was never active, so it has no OnEnable to undo and logs nothing.
  EXPECT_EQ(Take(), (V{"P.OnDisable", "C.OnDisable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(Lifecycle, DestroyWaitsForEndOfFrameAndImmediateDoesNot) {
  auto* a = GameObject::Create("a");
  a->AddComponent<Probe>("A");
  auto* b = GameObject::Create("b");
  b->AddComponent<Probe>("B");
  Ref<GameObject> refA(a), refB(b);
  Frames(1);
  Take();
  Destroy(a);
  EXPECT_TRUE(refA);
  Frames(1);
  EXPECT_FALSE(refA);
  auto calls = Take();
  // The frame logs its update calls first, so only the tail is compared.
  EXPECT_EQ(V(calls.end() - 2, calls.end()), (V{"A.OnDisable", "A.OnDestroy"}));
  DestroyImmediate(b);
  EXPECT_FALSE(refB);
  EXPECT_EQ(Take(), (V{"B.OnDisable", "B.OnDestroy"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsOwnFirstUpdate) {
  auto* go = GameObject::Create("a");
  auto* a = go->AddComponent<Probe>("A");
  bool added = false;
  a->onUpdate = [&] {
    // onUpdate runs again in the second frame; without the flag it would add another B.
    if (!added) {
      added = true;
      go->AddComponent<Probe>("B");
    }
  };
  Take();
  Frames(1);
  // B is awake and enabled at once but gets no Update or LateUpdate in this frame; its Start opens
  // the next one, ahead of A's Update.
  EXPECT_EQ(Take(), (V{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
  Frames(1);
  EXPECT_EQ(Take(), (V{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

// Looker is added before Probe, so an Awake run straight from AddComponent would count 0 probes.
// Seeing 1 shows that Awake is held back until the scene builder has added both. The start value
// -1 stands apart from both counts and would mean Awake never ran.
TEST_F(Lifecycle, SceneBuildAwakesAfterWholeTreeExists) {
  int siblingsSeenInAwake = -1;
  struct Looker : Component {
    int* seen;
    explicit Looker(int* s) : seen(s) {}
    void Awake() override { *seen = static_cast<int>(GetGameObject()->GetComponents<Probe>().size()); }
  };
  SceneManager::RegisterScene("one", [&](Scene&) {
    auto* go = GameObject::Create("root");
    go->AddComponent<Looker>(&siblingsSeenInAwake);
    go->AddComponent<Probe>("R");
  });
  SceneManager::RegisterScene("two", [](Scene&) { GameObject::Create("x")->AddComponent<Probe>("X"); });
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("one"));
  EXPECT_EQ(siblingsSeenInAwake, 1);
  EXPECT_EQ(Take(), (V{"R.Awake", "R.OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "one");
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("two"));
  // The old scene's objects are destroyed before the new scene's awake.
  EXPECT_EQ(Take(), (V{"R.OnDisable", "R.OnDestroy", "X.Awake", "X.OnEnable"}));
}

TEST_F(Lifecycle, WeakReferencesReadAsNoneAfterDestruction) {
  auto* go = GameObject::Create("a");
  auto* child = GameObject::Create("child", go->GetTransform());
  Ref<Probe> probe(child->AddComponent<Probe>("C"));
  Ref<Transform> t(child->GetTransform());
  ASSERT_TRUE(probe);
  // Destroying the parent takes the child, its component and its transform along, and the
  // references read as none instead of dangling.
  DestroyImmediate(go);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(t);
  EXPECT_EQ(probe.Get(), nullptr);
}

TEST_F(Lifecycle, InstanceIdsAreUniqueAndStable) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  EXPECT_NE(a->InstanceId(), b->InstanceId());
  auto id = a->InstanceId();
  a->SetName("renamed");
  EXPECT_EQ(a->InstanceId(), id);
}

}  // namespace
