#pragma once
// The real map scene on a small screen, with the shell's managers, and the
// helpers the map tests share: taps through the input system, the state
// the machine is in, the alerts by character.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/map/map.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/profile_manager.h"
#include "game/shell/shell.h"
#include "tests/support/stand_in_scenes.h"
#include "tests/support/test_support.h"

namespace MapTesting {

using MFN::Globals;
using CH = MFN::Globals::CHARACTERS;

class MapSceneTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetResolution(128, 96);  // small: the frames render quickly
    MFN::Scenes::MapScene::Register();
    MFN::Scenes::ShellScenes::Register();                  // the managers' templates
    Marrowfen::Testing::StandInScenes::RegisterMissing();  // the menus and the painting scene
    Engine::Random::InitState(1234);
    MFN::Profiles::ProfileManager::Instance()->Init();  // as the launcher does at start-up
  }

  // A visit without the intro and without a return from painting.
  void PrepareInteractiveVisit() {
    MFN::Manager::Instance()->FirstPlayComplete();
    MFN::Manager::Instance()->ResetSavedCharacter();
  }
  void LoadMap() {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneImmediate(MFN::Scenes::MapScene::kSceneName));
    manager = Engine::FindObjectOfType<MFN::Map::MapManager>();
    ASSERT_NE(manager, nullptr);
    interactive = Engine::FindObjectOfType<MFN::Map::MapStateInteractive>(true);
  }
  std::string State() const {
    auto* machine = Engine::FindObjectOfType<Engine::SceneStateMachine>();
    return machine && machine->CurrentState() ? machine->CurrentState()->Name() : "";
  }
  MFN::Map::RescueAlert* Alert(CH c) const {
    for (auto* a : manager->AllRescueAlerts())
      if (a->Character() == c) return a;
    return nullptr;
  }
  static bool Shown(const std::vector<Engine::Ref<Engine::GameObject>>& icons, CH c) {
    auto* go = icons[static_cast<size_t>(c)].Get();
    return go && go->ActiveInHierarchy();
  }
  // Alerts visible as open, in the order they appeared.
  std::vector<CH> OpenAlerts() const {
    std::vector<CH> out;
    for (auto* a : manager->AllRescueAlerts())
      if (a->GetGameObject()->ActiveInHierarchy() && Shown(a->_characterAlerts, a->Character()))
        out.push_back(a->Character());
    return out;
  }
  void TapAt(Engine::Vector2 screen) {
    Engine::Input::FeedPointerDown(0, screen);
    Frames(1);
    Engine::Input::FeedPointerUp(0, screen);
    Frames(1);
  }
  void TapWorld(Engine::Vector3 world) {
    auto* camera = Engine::FindObjectOfType<Engine::Camera>();
    Engine::Vector3 s = camera->WorldToScreenPoint(world);
    TapAt({s.x, s.y});
  }
  void TapObject(const std::string& name) {
    for (auto* rt : Engine::FindObjectsOfType<Engine::RectTransform>())
      if (rt->GetGameObject()->Name() == name) {
        auto c = rt->GetWorldCorners();
        TapAt({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        return;
      }
    ADD_FAILURE() << "no UI object " << name;
  }
  int FramesFor(float seconds) const { return static_cast<int>(seconds * 60.0f + 0.5f); }

  MFN::Map::MapManager* manager = nullptr;
  MFN::Map::MapStateInteractive* interactive = nullptr;
};

}  // namespace MapTesting
