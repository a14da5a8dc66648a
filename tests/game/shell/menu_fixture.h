#pragma once
// A clean engine with the real menu scenes and the managers' templates, and
// real taps on named UI elements through the input and the event system.
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/services/analytics_service.h"
#include "engine/services/gallery_service.h"
#include "engine/ui/ui.h"
#include "game/scenes/menu_scenes.h"
#include "game/scenes/shell_scenes.h"
#include "tests/support/stand_in_scenes.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

class MenuFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetResolution(160, 120);  // small: every frame is drawn
    // The album goes into the test's own folder, never the user's pictures.
    Engine::GalleryService::SetPicturesPath(DataDir() + "/Pictures");
    MFN::Scenes::MenuScenes::Register();
    MFN::Scenes::ShellScenes::Register();
    StandInScenes::RegisterMissing();  // the map and the painting scene
    Engine::AnalyticsService::Recorded().Subscribe([this](const Engine::AnalyticsEvent& e) {
      if (e.name == "Screen") screens.push_back(std::get<std::string>(e.parameters->front().second));
    });
  }

  // Scene registrations outlive a test: later tests of this program get the stand-ins again.
  void TearDown() override {
    Engine::SceneManager::UnregisterScene("s01_MainMenu");
    Engine::SceneManager::UnregisterScene("s02_GrownUps");
    EngineTest::TearDown();
  }

  // The first object of that name anywhere in the active scene (active or not).
  static Engine::GameObject* Find(const std::string& name) {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (Engine::GameObject* go = FindIn(root->GetTransform(), name)) return go;
    return nullptr;
  }
  template <class T>
  static T* Get(const std::string& name) {
    Engine::GameObject* go = Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Pointer down, a frame, pointer up and a frame, at the centre of the named element.
  void Tap(const std::string& name, const std::string& under = "") {
    Engine::GameObject* go = under.empty() ? Find(name) : FindIn(Find(under)->GetTransform(), name);
    ASSERT_TRUE(go) << name;
    auto* rt = go->GetComponent<Engine::RectTransform>();
    auto corners = rt->GetWorldCorners();
    Engine::Vector2 screen;
    ASSERT_TRUE(go->GetComponentInParent<Engine::Canvas>()->WorldToScreen((corners[0] + corners[2]) * 0.5f, screen));
    Engine::Input::FeedPointerDown(0, screen);
    Frames(1);
    Engine::Input::FeedPointerUp(0, screen);
    Frames(1);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->Name(); }
  static std::string CurrentState(const std::string& machine) {
    auto* m = Get<Engine::SceneStateMachine>(machine);
    return m && m->CurrentState() ? m->CurrentState()->Name() : "";
  }
  // Boots as the program does (managers, main menu), then forgets its screen events.
  void Boot() {
    Engine::SceneManager::LoadSceneImmediate(MFN::Scenes::ShellScenes::kBootScene);
    ASSERT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == "s01_MainMenu"; }, 10));
    screens.clear();
  }

  std::vector<std::string> screens;

 protected:
  // The first object of that name at or under `t` (active or not).
  static Engine::GameObject* FindIn(Engine::Transform* t, const std::string& name) {
    if (t->GetGameObject()->Name() == name) return t->GetGameObject();
    for (int i = 0; i < t->ChildCount(); ++i)
      if (Engine::GameObject* go = FindIn(t->GetChild(i), name)) return go;
    return nullptr;
  }
};

}  // namespace Marrowfen::Testing
