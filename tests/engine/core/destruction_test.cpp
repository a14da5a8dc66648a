/*
 * Checks that objects can be torn down while their own handlers add, destroy or create others.
 * Components log their callbacks to g_calls, which the first test counts after destroying an
 * object at once and again at the end of a frame. The second test resets the whole app while
 * OnDestroy handlers create new objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

// Global because the components that write to it are gone by the time it is read.
std::vector<std::string> g_calls;

struct Plain : Component {
  explicit Plain(std::string n) : name(std::move(n)) {}
  std::string name;
  void OnDisable() override { g_calls.push_back(name + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(name + ".OnDestroy"); }
};

// On its way out, removes a sibling component at once and adds another.
struct Meddler : Component {
  void OnDisable() override { GetGameObject()->AddComponent<Plain>("late"); }
  void OnDestroy() override {
    g_calls.push_back("meddler.OnDestroy");
    // Takes the first Plain on the object, which is the victim because it was added before the
    // bystander and the late ones.
    if (auto* victim = GetGameObject()->GetComponent<Plain>()) DestroyImmediate(victim);
    // Several additions make it likely that a growing list moves its storage, which would break a
    // teardown loop holding iterators or references into it.
    for (int i = 0; i < 8; ++i) GetGameObject()->AddComponent<Plain>("added");
  }
};

class Destruction : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(Destruction, HandlersThatChangeTheComponentListWhileTheObjectGoesAway) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "immediate" : "end of frame");
    g_calls.clear();
    auto* go = GameObject::Create("busy");
    go->AddComponent<Meddler>();
    go->AddComponent<Plain>("victim");
    go->AddComponent<Plain>("bystander");
    // Ref turns false once its object is destroyed, so it can be tested where the raw pointer
    // can't.
    Ref<GameObject> ref(go);
    if (immediate)
      DestroyImmediate(go);
    else {
      Destroy(go);
      // Destroy only queues the object; the frame has to end before it goes.
      Frames(1);
    }
    EXPECT_FALSE(ref);
    // Each original component is told once; the victim's destruction runs inside the meddler's.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "victim.OnDestroy"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "bystander.OnDestroy"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "meddler.OnDestroy"), 1);
  }
}

TEST_F(Destruction, ObjectsMadeDuringAResetDoNotOutliveIt) {
  struct Spawner : Component {
    void OnDestroy() override { GameObject::Create("made during teardown")->AddComponent<Plain>("orphan"); }
  };
  SceneManager::RegisterScene("s", [](Scene&) { GameObject::Create("spawner")->AddComponent<Spawner>(); });
  SceneManager::LoadSceneImmediate("s");
  auto* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Spawner>();
  // Puts a second spawner outside the scene, so the reset must also cope with objects made while
  // kept ones are destroyed.
  SceneManager::DontDestroyOnLoad(keeper);
  App::Reset();
  EXPECT_TRUE(SceneManager::LoadedScenes().empty());
  // Each spawned object carries a Plain, so finding none shows that the reset removed the
  // newcomers too.
  EXPECT_TRUE(FindObjectsOfType<Plain>(true).empty());
  EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
}

}  // namespace
