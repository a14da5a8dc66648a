#include "game/scenes/simple_scenes.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/shell.h"
#include "loading/loading_manager.h"

namespace MFN::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using SCENE = Globals::SCENE_NAMES;

constexpr Color kSky{0.99f, 0.93f, 0.78f, 1};
constexpr Color kTitle{0.25f, 0.20f, 0.45f, 1};
constexpr Color kButton{0.96f, 0.55f, 0.15f, 1};

// With both anchors at the parent's centre, the position is an offset from that centre and the
// size delta is the element's actual size. Stretched anchors would change the meaning of both.
Engine::RectTransform* Element(const std::string& name, Engine::Transform* parent, Vector2 pos, Vector2 size) {
  Engine::RectTransform* rt = Engine::EnsureRectTransform(GameObject::Create(name, parent));
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

// The frame every simple scene shares: launcher (for runs booted straight
// into this scene), camera, screen event, title and buttons.
void Screen(SCENE screen, const std::string& title, std::vector<SimpleScenes::ButtonEntry> buttons,
            std::function<void()> onEnter = {}) {
  GameObject* root = GameObject::Create(Globals::Name(screen));
  AddLauncher(root);
  auto* announcer = root->AddComponent<ScreenAnnouncer>();
  // OnEnable reads both fields, so they must be set before the component is activated; otherwise
  // the default, s01_MainMenu, would be reported and the entry step skipped.
  announcer->screen = screen;
  announcer->onEnter = std::move(onEnter);
  SimpleScenes::AddCamera();
  SimpleScenes::BuildScreen(title, buttons);
}

void MainMenu(Engine::Scene&) {
  Screen(SCENE::s01_MainMenu, "Marrowfen",
         {{"PlayButton", "Play", [] { SimpleScenes::Go(SCENE::s03_ComputerMap); }},
          {"GrownupsButton", "Grown-ups", [] { SimpleScenes::Go(SCENE::s02_GrownUps); }}},
         [] {
           // Entering the map from the menu never plays a return from painting.
           if (Manager* m = Manager::Instance()) m->ResetSavedCharacter();
         });
}

void GrownUps(Engine::Scene&) {
  Screen(SCENE::s02_GrownUps, "Grown-ups",
         {{"CloseButton", "Close", [] { SimpleScenes::Go(SCENE::s01_MainMenu); }}});
}

void ComputerMap(Engine::Scene&) {
  Screen(SCENE::s03_ComputerMap, "Map",
         {{"PaintButton", "Paint", [] { SimpleScenes::Go(SCENE::s04_Painting); }},
          {"HomeButton", "Home", [] { SimpleScenes::Go(SCENE::s01_MainMenu); }}});
}

void Painting(Engine::Scene&) {
  Screen(SCENE::s04_Painting, "Painting", {{"BackButton", "Back", [] { SimpleScenes::Go(SCENE::s03_ComputerMap); }}},
         [] {
           // The character comes from the manager, so without one the event is left out rather
           // than sent with a made-up value.
           if (Manager* m = Manager::Instance()) AnalyticsHelper::LogPaintingOpened(m->Character());
         });
}

}  // namespace

// The entry step runs before the screen event, so opening the painting scene records
// PaintingOpened first and Screen second. The test is needed because calling an empty
// std::function throws. Enabling the component again repeats both.
void ScreenAnnouncer::OnEnable() {
  if (onEnter) onEnter();
  AnalyticsHelper::LogScreen(screen);
}

void SimpleScenes::Go(Globals::SCENE_NAMES scene) {
  auto op = Engine::SceneManager::LoadSceneAsync(Globals::Name(scene));
  if (!op) return;  // unknown scene: logged by the scene manager
  // The load has already been started, so without a loading manager the scene still changes, just
  // with no loading display.
  if (auto* loading = Fernhall::Loading::LoadingManager::Instance()) loading->Show(op);
}

Engine::Camera* SimpleScenes::AddCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<Engine::Camera>();
  camera->SetOrthographicSize(5);
  camera->SetBackgroundColor(kSky);
  return camera;
}

void SimpleScenes::BuildScreen(const std::string& title, const std::vector<ButtonEntry>& buttons) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
  scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1024, 768};
  // Weighs width and height equally when scaling, so neither alone decides the size on screens
  // that are not 4:3. At exactly 1024 by 768 the layout is shown unscaled.
  scaler->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<Engine::GraphicRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  Engine::Transform* ui = canvas->GetTransform();

  auto* titleText = Element("Title", ui, {0, 200}, {800, 120})->GetGameObject()->AddComponent<Engine::Text>();
  titleText->SetText(title);
  titleText->SetFontSize(72);
  titleText->SetColor(kTitle);
  titleText->SetAlignment(Engine::TextAlignment::Center);

  float y = 0;
  // Buttons are 110 high and 150 apart, which leaves gaps of 40. The centres go 0, -150, -300; a
  // fourth at -450 would fall below the reference screen, whose lower edge is at -384.
  for (const ButtonEntry& entry : buttons) {
    Engine::RectTransform* rt = Element(entry.name, ui, {0, y}, {340, 110});
    rt->GetGameObject()->AddComponent<Engine::Image>()->SetColor(kButton);
    auto* button = rt->GetGameObject()->AddComponent<Engine::Button>();
    button->onClick.Subscribe(entry.onClick);
    auto* label = Element("Label", rt->GetTransform(), {0, 0}, {320, 90})->GetGameObject()->AddComponent<Engine::Text>();
    label->SetText(entry.label);
    label->SetFontSize(44);
    label->SetAlignment(Engine::TextAlignment::Center);
    // The label lies over the button's image, so it is taken out of hit testing to let the tap
    // reach the button.
    label->SetRaycastTarget(false);
    y -= 150;
  }
}

void SimpleScenes::RegisterMissing() {
  const std::pair<SCENE, Engine::SceneManager::Builder> scenes[] = {
      {SCENE::s01_MainMenu, &MainMenu},
      {SCENE::s02_GrownUps, &GrownUps},
      {SCENE::s03_ComputerMap, &ComputerMap},
      {SCENE::s04_Painting, &Painting},
  };
  // Each name is checked separately, so full and simple scenes can be mixed.
  // PaintingScene::Register also leaves a taken name alone, so running this first would keep the
  // simple painting scene.
  for (const auto& [scene, builder] : scenes)
    if (!Engine::SceneManager::HasScene(Globals::Name(scene)))
      Engine::SceneManager::RegisterScene(Globals::Name(scene), builder);
}

}  // namespace MFN::Scenes
