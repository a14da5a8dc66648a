#include "game/scenes/menu_scenes.h"

#include <array>

#include "audio/audio_manager.h"
#include "engine/assets/asset_key.h"
#include "engine/core/scene.h"
#include "engine/core/state_machine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/scenes/detail/menu_scene_parts.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/shell.h"

namespace MFN::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Transform;
using Engine::Vector2;
using FernHall::Audio::AudioManager;
using MenuParts::kInk;
using MenuParts::Ui;

// Audio of the title screen (catalog addresses).
constexpr const char* kMusicTitle = "Audio/music_a";
constexpr const char* kVoWelcome = "Audio/vo_hello";
constexpr const char* kVoPlay = "Audio/vo_well_done";

constexpr Color kGreen{0.36f, 0.78f, 0.36f, 1};
constexpr Color kOffGrey{0.72f, 0.72f, 0.78f, 1};
constexpr Color kOrange{0.96f, 0.55f, 0.15f, 1};
constexpr Color kRed{0.90f, 0.33f, 0.38f, 1};

// A state object under the machine, inactive until the machine wakes.
template <class T>
T* AddState(Transform* machine, const std::string& name) {
  return GameObject::Create(name, machine)->AddComponent<T>();
}

Ui MakeUi(GameObject* root) { return Ui{root->AddComponent<MenuParts::MenuArt>()}; }

// Title screen --------------------------------------------------------------

struct MainMenuParts {
  GameObject *background, *logo, *play, *grownups;
  std::array<GameObject*, Globals::kCharacterCount> characters;  // left to right as they pop in
};

// Left to right in the order of their entrance delays, so they arrive in a wave.
constexpr std::array<const char*, Globals::kCharacterCount> kLineUp{"Colonel_Wemby", "Tansy",  "Quibble", "Zephyr",
                                                                    "Nib",           "Rumble", "Dusk"};

MainMenuParts BuildTitle(const Ui& ui, Transform* canvas) {
  MainMenuParts parts{};
  Engine::RectTransform* bg = ui.Element("Background", canvas, {0, 0}, {1024, 768});
  ui.Picture(bg, "menus/background.png");
  parts.background = bg->GetGameObject();

  Engine::RectTransform* logo = ui.Element("Logo", canvas, {0, 230}, {800, 220});
  ui.Picture(logo, "menus/banner.png");
  ui.Label(logo->GetTransform(), "Marrowfen", 118, Color::white(), {0, 14}, {760, 160});
  parts.logo = logo->GetGameObject();

  for (int i = 0; i < Globals::kCharacterCount; ++i) {
    const float x = (i - 3) * 136.0f;
    const float y = 10 - 22.0f * std::abs(i - 3);  // a gentle arc
    Engine::RectTransform* rt = ui.Element(std::string("Character_") + kLineUp[i], canvas, {x, y}, {130, 130});
    ui.Picture(rt, std::string("map/portrait_") + kLineUp[i] + ".png");
    parts.characters[i] = rt->GetGameObject();
  }

  // The play button carries the hit area; its picture breathes on its own child,
  // so the entrance and exit tweens of the button keep their own scale.
  Engine::RectTransform* play = ui.Element("PlayButton", canvas, {0, -230}, {230, 230});
  auto* playButton = play->GetGameObject()->AddComponent<Engine::Button>();
  Engine::RectTransform* playArt = ui.Element("PlayArt", play->GetTransform(), {0, 0}, {230, 230});
  playButton->SetTargetGraphic(ui.Picture(playArt, "menus/play.png", Color::white(), true));
  Engine::Tween::Scale(playArt->GetGameObject(), {1.08f, 1.08f, 1}, 0.7f)
      .SetEase(Engine::Ease::InOutSine)
      .SetLoopPingPong();
  parts.play = play->GetGameObject();

  Engine::RectTransform* grown = ui.Element("GrownupsButton", canvas, {-90, -90}, {120, 120}, {1, 1});
  ui.Picture(grown, "menus/grownups.png", Color::white(), true);
  grown->GetGameObject()->AddComponent<Engine::Button>();
  ui.Label(grown->GetTransform(), "Grown-ups", 24, kInk, {0, -78}, {160, 34});
  parts.grownups = grown->GetGameObject();
  return parts;
}

}  // namespace

void MenuScenes::BuildMainMenu() {
  GameObject* root = GameObject::Create(Globals::Name(Globals::SCENE_NAMES::s01_MainMenu));
  AddLauncher(root);
  root->AddComponent<AnalyticsHelper>();
  Ui ui = MakeUi(root);
  Transform* canvas = MenuParts::BuildScreen();
  const MainMenuParts parts = BuildTitle(ui, canvas);

  // The machine wakes after its states are set up: intro, active, outro.
  GameObject* machineObject = GameObject::CreateInactive("MainMenuStates");
  machineObject->AddComponent<Engine::SceneStateMachine>();
  Transform* machine = machineObject->GetTransform();
  GameObject* introObject = GameObject::Create("Intro", machine);
  introObject->AddComponent<Engine::SceneState>();
  auto* intro = introObject->AddComponent<Mainmenu::StateMainMenuIntro>();
  intro->_musicTitle = Engine::AssetKey::FromAddress(kMusicTitle);
  intro->_voWelcomeIntro = Engine::AssetKey::FromAddress(kVoWelcome);
  intro->_background = parts.background;
  intro->_logo = parts.logo;
  intro->_btnPlay = parts.play;
  intro->_btnGrownups = parts.grownups;
  Ref<GameObject>* slots[] = {&intro->_cColonelWemby, &intro->_cTansy, &intro->_cQuibble, &intro->_cZephyr,
                              &intro->_cNib,          &intro->_cRumble, &intro->_cDusk};
  for (int i = 0; i < Globals::kCharacterCount; ++i) *slots[i] = parts.characters[i];

  GameObject* activeObject = GameObject::Create("Active", machine);
  activeObject->AddComponent<Engine::SceneState>();
  Ref<Mainmenu::StateMainMenuActive> active = activeObject->AddComponent<Mainmenu::StateMainMenuActive>();

  GameObject* outroObject = GameObject::Create("Outro", machine);
  outroObject->AddComponent<Engine::SceneState>();
  auto* outro = outroObject->AddComponent<Mainmenu::StateMainMenuOutro>();
  outro->_btnPlay = parts.play;
  outro->_btnGrownups = parts.grownups;
  outro->_vo = Engine::AssetKey::FromAddress(kVoPlay);

  parts.play->GetComponent<Engine::Button>()->onClick.Subscribe([active] {
    if (auto* a = active.Get()) a->UE_OnClickPlay();
  });
  // The grown-ups button asks for the year of birth first; passing opens the area.
  parts.grownups->GetComponent<Engine::Button>()->onClick.Subscribe([ui, canvas = Ref<Transform>(canvas), active] {
    Transform* c = canvas.Get();
    if (!c || c->Find("AgeGate")) return;  // one gate at a time
    MenuParts::BuildAgeGate(ui, c, [active](bool passed) {
      if (auto* a = active.Get(); a && passed) a->UE_OnClickGrownups();
    });
  });
  machineObject->SetActive(true);
}

namespace {

// Grown-ups area ------------------------------------------------------------

// A switch: a grey track with the knob on the left, and, shown while on, a
// green track with the knob on the right. Starts on the audio switch's side.
Engine::Toggle* Switch(const Ui& ui, Transform* panel, const std::string& name, const std::string& text, float y,
                       bool on) {
  ui.Label(panel, text, 38, kInk, {-120, y}, {300, 60});
  Engine::RectTransform* rt = ui.Element(name, panel, {170, y}, {150, 64});
  ui.Picture(rt, "menus/pill.png", kOffGrey, true);
  ui.Picture(ui.Element("Knob", rt->GetTransform(), {-43, 2}, {56, 56}), "menus/knob.png");
  Engine::RectTransform* onLook = ui.Element("On", rt->GetTransform(), {0, 0}, {150, 64});
  ui.Picture(onLook, "menus/pill.png", kGreen);
  ui.Picture(ui.Element("Knob", onLook->GetTransform(), {43, 2}, {56, 56}), "menus/knob.png");
  auto* toggle = rt->GetGameObject()->AddComponent<Engine::Toggle>();
  toggle->SetGraphic(onLook->GetGameObject());
  toggle->SetIsOnWithoutNotify(on);
  return toggle;
}

}  // namespace

void MenuScenes::BuildGrownUps() {
  GameObject* root = GameObject::Create(Globals::Name(Globals::SCENE_NAMES::s02_GrownUps));
  AddLauncher(root);
  root->AddComponent<AnalyticsHelper>();
  Ui ui = MakeUi(root);
  Transform* canvas = MenuParts::BuildScreen();
  ui.Picture(ui.Element("Background", canvas, {0, 0}, {1229, 922}), "menus/background.png");

  // The main panel, closed until the intro opens it.
  Engine::RectTransform* panelRt = ui.Element("GrownupsPanel", canvas, {0, -10}, {720, 560});
  ui.Picture(panelRt, "menus/panel.png", Color::white(), true);
  panelRt->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  auto* panel = panelRt->GetGameObject()->AddComponent<Engine::WindowPanel>();
  panel->TurnOffImmediate();
  Transform* p = panelRt->GetTransform();
  ui.Label(p, "Grown-ups", 60, kInk, {0, 210}, {600, 80});

  AudioManager* audio = AudioManager::Instance();
  Engine::Toggle* music = Switch(ui, p, "MusicToggle", "Music", 100, !audio || audio->MusicOn());
  Engine::Toggle* vo = Switch(ui, p, "VoiceToggle", "Voice-over", 10, !audio || audio->VoOn());
  Engine::Toggle* sfx = Switch(ui, p, "SoundsToggle", "Sound effects", -80, !audio || audio->SfxOn());
  Engine::Button* reset = ui.PillButton("ResetButton", p, {0, -190}, {340, 84}, "Reset progress", kOrange, {});
  Engine::RectTransform* closeRt = ui.Element("CloseButton", p, {-56, -56}, {90, 90}, {1, 1});
  ui.Picture(closeRt, "menus/close.png", Color::white(), true);
  auto* close = closeRt->GetGameObject()->AddComponent<Engine::Button>();

  // The reset question, over the panel.
  // Full screen, so the panel's controls behind it cannot be pressed meanwhile.
  Engine::RectTransform* questionRt = ui.FullScreen("ResetPanel", canvas);
  ui.Picture(questionRt, "", Color{0.10f, 0.08f, 0.20f, 0.5f}, true);
  questionRt->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  auto* question = questionRt->GetGameObject()->AddComponent<Engine::WindowPanel>();
  question->TurnOffImmediate();
  Engine::RectTransform* card = ui.Element("QuestionCard", questionRt->GetTransform(), {0, 0}, {640, 400});
  ui.Picture(card, "menus/panel.png", Color::white(), true);
  Transform* q = card->GetTransform();
  ui.Label(q, "Start again?", 54, kInk, {0, 110}, {560, 70});
  ui.Label(q, "Every rescued friend will need rescuing again.", 28, kInk, {0, 40}, {560, 80});
  Engine::Button* yes = ui.PillButton("YesButton", q, {-130, -100}, {220, 90}, "Yes", kRed, {});
  Engine::Button* no = ui.PillButton("NoButton", q, {130, -100}, {220, 90}, "No", kGreen, {});

  ParentGateOld::ParentGate* codeGate = MenuParts::BuildCodeGate(ui, canvas);

  GameObject* machineObject = GameObject::CreateInactive("GrownupsStates");
  machineObject->AddComponent<Engine::SceneStateMachine>();
  Transform* machine = machineObject->GetTransform();
  auto* intro = AddState<Grownups::StateGrownupsIntro>(machine, "Intro");
  auto* active = AddState<Grownups::StateGrownupsActive>(machine, "Active");
  auto* resetState = AddState<Grownups::StateGrownupsReset>(machine, "Reset");
  auto* outro = AddState<Grownups::StateGrownupsOutro>(machine, "Outro");
  intro->_panel = panel;
  active->_stateReset = resetState->GetGameObject();
  active->_stateOutro = outro->GetGameObject();
  active->_panelReset = question;
  resetState->_stateActive = active->GetGameObject();
  resetState->_panelReset = question;
  outro->_panel = panel;

  Ref<Grownups::StateGrownupsActive> a(active);
  Ref<Grownups::StateGrownupsReset> r(resetState);
  music->onValueChanged.Subscribe([a](bool on) {
    if (auto* s = a.Get()) on ? s->UE_ToggleMusicOn() : s->UE_ToggleMusicOff();
  });
  vo->onValueChanged.Subscribe([a](bool on) {
    if (auto* s = a.Get()) on ? s->UE_ToggleVOOn() : s->UE_ToggleVOOff();
  });
  sfx->onValueChanged.Subscribe([a](bool on) {
    if (auto* s = a.Get()) on ? s->UE_ToggleSFXOn() : s->UE_ToggleSFXOff();
  });
  close->onClick.Subscribe([a] {
    if (auto* s = a.Get()) s->UE_ClickClose();
  });
  // Reset asks for the code first; the right code opens the question.
  Ref<ParentGateOld::ParentGate> gate(codeGate);
  reset->onClick.Subscribe([gate] {
    if (auto* g = gate.Get()) g->Show();
  });
  codeGate->Event_Success.Subscribe([gate, a](bool) {
    if (auto* g = gate.Get()) g->Hide(false);
    if (auto* s = a.Get()) s->UE_ClickReset();
  });
  yes->onClick.Subscribe([r] {
    if (auto* s = r.Get()) s->UE_ClickYes();
  });
  no->onClick.Subscribe([r] {
    if (auto* s = r.Get()) s->UE_ClickNo();
  });
  machineObject->SetActive(true);
}

void MenuScenes::Register() {
  Engine::SceneManager::RegisterScene(Globals::Name(Globals::SCENE_NAMES::s01_MainMenu),
                                      [](Engine::Scene&) { BuildMainMenu(); });
  Engine::SceneManager::RegisterScene(Globals::Name(Globals::SCENE_NAMES::s02_GrownUps),
                                      [](Engine::Scene&) { BuildGrownUps(); });
}

}  // namespace MFN::Scenes
