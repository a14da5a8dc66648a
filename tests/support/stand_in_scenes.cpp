/*
 * Builds four small screens in code and registers them as scene builders. Each builder goes
 * through Screen, which sets up the launcher, the announcer, a title and a column of buttons. A
 * click runs StandInScenes::Go, which starts the load and passes it to the loading manager. Once
 * the new scene is active, its announcer runs the entry step and then sends the screen event.
 */
#include "tests/support/stand_in_scenes.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/scenes/detail/scene_kit.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/shell.h"
#include "loading/loading_manager.h"

namespace Marrowfen::Testing {

namespace {

using Engine::Color;
using Engine::GameObject;
using MFN::AnalyticsHelper;
using MFN::Globals;
using MFN::Manager;
using MFN::Scenes::AddLauncher;
namespace Kit = MFN::Scenes::Kit;
using SCENE = Globals::SCENE_NAMES;

constexpr Color kSky{0.99f, 0.93f, 0.78f, 1};
constexpr Color kTitle{0.25f, 0.20f, 0.45f, 1};
constexpr Color kButton{0.96f, 0.55f, 0.15f, 1};

// The frame every stand-in scene shares: launcher (for runs booted straight
// into this scene), camera, screen event, title and buttons.
void Screen(SCENE screen, const std::string& title, std::vector<StandInScenes::ButtonEntry> buttons,
            std::function<void()> onEnter = {}) {
  GameObject* root = GameObject::Create(Globals::Name(screen));
  AddLauncher(root);
  auto* announcer = root->AddComponent<ScreenAnnouncer>();
  announcer->screen = screen;
  announcer->onEnter = std::move(onEnter);
  const Kit::Ui ui(nullptr, Kit::SetUpScreen({.background = kSky}).ui);

  ui.AddLabel({.name = "Title", .pos = {0, 200}, .size = {800, 120}}, {title, 72, kTitle});
  // Buttons stack downwards from the middle: the first at y = 0, the second at -150. At 110 high
  // that leaves a gap of 40.
  float y = 0;
  for (const StandInScenes::ButtonEntry& entry : buttons) {
    Engine::Button* button =
        ui.AddButton({.name = entry.name, .pos = {0, y}, .size = {340, 110}}, {.tint = kButton, .touch = true});
    button->onClick.Subscribe(entry.onClick);
    ui.In(button->GetTransform()).AddLabel({.name = "Label", .size = {320, 90}}, {entry.label, 44});
    y -= 150;
  }
}

void MainMenu(Engine::Scene&) {
  Screen(SCENE::s01_MainMenu, "Marrowfen",
         {{"PlayButton", "Play", [] { StandInScenes::Go(SCENE::s03_ComputerMap); }},
          {"GrownupsButton", "Grown-ups", [] { StandInScenes::Go(SCENE::s02_GrownUps); }}},
         [] {
           // Entering the map from the menu never plays a return from painting.
           if (Manager* m = Manager::Instance()) m->ResetSavedCharacter();
         });
}

void GrownUps(Engine::Scene&) {
  Screen(SCENE::s02_GrownUps, "Grown-ups", {{"CloseButton", "Close", [] { StandInScenes::Go(SCENE::s01_MainMenu); }}});
}

void ComputerMap(Engine::Scene&) {
  Screen(SCENE::s03_ComputerMap, "Map",
         {{"PaintButton", "Paint", [] { StandInScenes::Go(SCENE::s04_Painting); }},
          {"HomeButton", "Home", [] { StandInScenes::Go(SCENE::s01_MainMenu); }}});
}

void Painting(Engine::Scene&) {
  Screen(SCENE::s04_Painting, "Painting", {{"BackButton", "Back", [] { StandInScenes::Go(SCENE::s03_ComputerMap); }}},
         [] {
           // The event needs the manager's character, so without a manager it is left out; the
           // screen event is sent all the same.
           if (Manager* m = Manager::Instance()) AnalyticsHelper::LogPaintingOpened(m->Character());
         });
}

}  // namespace

// The entry step comes first, so the menu's reset is done, and the painting event sent, before the
// screen event.
void ScreenAnnouncer::OnEnable() {
  if (onEnter) onEnter();
  AnalyticsHelper::LogScreen(screen);
}

void StandInScenes::Go(SCENE scene) {
  auto op = Engine::SceneManager::LoadSceneAsync(Globals::Name(scene));
  if (!op) return;  // unknown scene: logged by the scene manager
  // The load has already started, so without a loading manager the scene still changes, just with
  // no loading display.
  if (auto* loading = Fernhall::Loading::LoadingManager::Instance()) loading->Show(op);
}

// Call this after the real scene under test has registered itself, since a name already taken is
// skipped. For the same reason a second call adds nothing.
void StandInScenes::RegisterMissing() {
  const std::pair<SCENE, Engine::SceneManager::Builder> scenes[] = {
      {SCENE::s01_MainMenu, &MainMenu},
      {SCENE::s02_GrownUps, &GrownUps},
      {SCENE::s03_ComputerMap, &ComputerMap},
      {SCENE::s04_Painting, &Painting},
  };
  for (const auto& [scene, builder] : scenes)
    if (!Engine::SceneManager::HasScene(Globals::Name(scene)))
      Engine::SceneManager::RegisterScene(Globals::Name(scene), builder);
}

}  // namespace Marrowfen::Testing
