/*
 * Boots the shell through its real boot scene and follows it to the main menu and from there to
 * the grown-ups scene. The fixture registers the scenes on a small screen, and the tests then move
 * time forward frame by frame, either with Frames or with RunUntil and a frame limit. The checks
 * centre on the four managers: who creates them, that later launchers add no second copy, and that
 * they live in the persistent scene. The last test sends a tap through the input system and
 * watches the scene change, its minimum duration and the analytics event.
 */
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/services/analytics_service.h"
#include "engine/storage/save_data_store.h"
#include "engine/ui/ui.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/shell.h"
#include "loading/loading.h"
#include "tests/support/stand_in_scenes.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using Fernhall::Loading::LoadingManager;
using FernHall::Audio::AudioManager;
using MFN::Manager;
using MFN::Profiles::ProfileManager;
using MFN::Scenes::ShellScenes;

class StartupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetResolution(160, 120);
    ShellScenes::Register();
    StandInScenes::RegisterMissing();
  }
  // A real tap at the centre of the named UI element, through the input and event system.
  void Tap(const std::string& name) {
    Engine::RectTransform* target = nullptr;
    // Each root of the active scene is searched; with several matches the last root wins, and with
    // none the target stays null and the assertion below reports the name.
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (Engine::Transform* t = root->GetTransform()->Find(name))
        target = t->GetGameObject()->GetComponent<Engine::RectTransform>();
    ASSERT_TRUE(target) << name;
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre of the element.
    auto corners = target->GetWorldCorners();
    Engine::Vector2 screen;
    ASSERT_TRUE(target->GetGameObject()->GetComponentInParent<Engine::Canvas>()->WorldToScreen(
        (corners[0] + corners[2]) * 0.5f, screen));
    // Press and release are fed in different frames. The release is only queued here, so the
    // caller has to run one more frame before the tap can take effect.
    Engine::Input::FeedPointerDown(0, screen);
    Frames(1);
    Engine::Input::FeedPointerUp(0, screen);
  }
  static std::string Active() { return Engine::SceneManager::GetActiveScene()->Name(); }
  // A sum over the four manager types. On its own it can't tell one of each from two of one type
  // and none of another, so the tests read it together with HasInstance.
  static int ManagerObjects() {
    return static_cast<int>(Engine::FindObjectsOfType<LoadingManager>().size() +
                            Engine::FindObjectsOfType<Manager>().size() +
                            Engine::FindObjectsOfType<AudioManager>().size() +
                            Engine::FindObjectsOfType<ProfileManager>().size());
  }
};

TEST_F(StartupTest, BootCreatesTheManagersAndLoadsTheMainMenuWithoutALoadingDisplay) {
  Engine::SceneManager::LoadSceneImmediate(ShellScenes::kBootScene);
  EXPECT_TRUE(LoadingManager::HasInstance() && Manager::HasInstance() && AudioManager::HasInstance() &&
              ProfileManager::HasInstance());
  // Objects in the persistent scene outlive a scene switch, which the managers must do when the
  // boot scene gives way to the menu.
  for (Engine::Component* c : std::initializer_list<Engine::Component*>{
           LoadingManager::Instance(), Manager::Instance(), AudioManager::Instance(), ProfileManager::Instance()})
    EXPECT_EQ(c->GetGameObject()->GetScene(), Engine::SceneManager::PersistentScene());

  // Gathered with |= over the frames, so a display that flashes up for a single frame still fails
  // the test.
  bool displayShown = false;
  for (int i = 0; i < 10 && Active() != "s01_MainMenu"; ++i) {
    Frames(1);
    displayShown |= LoadingManager::Instance()->Display()->GetGameObject()->ActiveSelf();
  }
  EXPECT_EQ(Active(), "s01_MainMenu");
  EXPECT_FALSE(displayShown);
  EXPECT_TRUE(Engine::SaveDataStore::HasKey("Profiles"));
  EXPECT_TRUE(ProfileManager::Instance()->Initialised());
  // The menu's launcher found every manager in place.
  EXPECT_EQ(ManagerObjects(), 4);
}

TEST_F(StartupTest, LauncherCreatesOnlyMissingManagersAndSkipsUnsetTemplates) {
  // The object starts inactive so that the templates are set before activation runs the launcher.
  // The two templates left unset are those for loading and audio, the managers expected to be
  // absent below.
  Engine::GameObject* go = Engine::GameObject::CreateInactive("Launcher");
  auto* launcher = go->AddComponent<MFN::Launcher>();
  launcher->templateManager = ShellScenes::kTemplateManager;
  launcher->templateProfileManager = ShellScenes::kTemplateProfileManager;
  go->SetActive(true);
  EXPECT_FALSE(LoadingManager::HasInstance());
  EXPECT_FALSE(AudioManager::HasInstance());
  EXPECT_TRUE(Manager::HasInstance());
  EXPECT_TRUE(ProfileManager::HasInstance());
  // Kept to show that the full launcher leaves the existing manager alone: an equal count could
  // also come from replacing it.
  Manager* manager = Manager::Instance();

  // Two managers exist already, so the full launcher may add just the other two: 2 + 2 = 4.
  Engine::GameObject* full = Engine::GameObject::Create("FullLauncher");
  MFN::Scenes::AddLauncher(full);
  EXPECT_EQ(ManagerObjects(), 4);
  EXPECT_EQ(Manager::Instance(), manager);
  Engine::GameObject* again = Engine::GameObject::Create("LaterLauncher");
  MFN::Scenes::AddLauncher(again);
  EXPECT_EQ(ManagerObjects(), 4);
}

// The simple scenes change scene through the loading manager and announce themselves.
TEST_F(StartupTest, MenuButtonLoadsTheNextSceneBehindTheLoadingDisplay) {
  Engine::SceneManager::LoadSceneImmediate(ShellScenes::kBootScene);
  ASSERT_TRUE(Engine::App::RunUntil([] { return Active() == "s01_MainMenu"; }, 10));
  // Gives the second load of the menu something to clear: the saved character has to be None again
  // afterwards.
  Manager::Instance()->SaveArtwork(MFN::Globals::CHARACTERS::Nib, 0);
  Engine::SceneManager::LoadSceneImmediate("s01_MainMenu");
  EXPECT_EQ(Manager::Instance()->SavedCharacter(), MFN::Globals::CHARACTERS::None);

  std::vector<std::string> screens;
  // Subscribing after the menu has loaded keeps its own announcement out of the list, so the list
  // must hold exactly the next scene's name.
  Engine::AnalyticsService::Recorded().Subscribe([&](const Engine::AnalyticsEvent& e) {
    if (e.name == "Screen") screens.push_back(std::get<std::string>(e.parameters->front().second));
  });
  // Read before the tap, so the measured span covers the whole wait, including the frames spent on
  // the tap itself.
  const float tapped = Engine::Time::TimeSinceStart();
  Tap("GrownupsButton");
  // Lets the queued release through; the load must have begun by the end of this frame.
  Frames(1);
  EXPECT_TRUE(LoadingManager::Instance()->IsLoading());
  ASSERT_TRUE(Engine::App::RunUntil([] { return Active() == "s02_GrownUps"; }, 120));
  EXPECT_GE(Engine::Time::TimeSinceStart() - tapped, ShellScenes::kMinTimeToShow);
  EXPECT_EQ(screens, std::vector<std::string>{"s02_GrownUps"});
}

}  // namespace
}  // namespace Marrowfen::Testing
