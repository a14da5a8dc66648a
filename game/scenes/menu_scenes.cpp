#include "game/scenes/menu_scenes.h"

#include <array>
#include <functional>
#include <memory>

#include "audio/audio_manager.h"
#include "engine/assets/asset_key.h"
#include "engine/core/language.h"
#include "engine/core/scene.h"
#include "engine/core/state_machine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/painting/painting_state_capture.h"
#include "game/scenes/detail/menu_scene_parts.h"
#include "game/scenes/detail/scene_art.h"
#include "game/scenes/detail/storage_sign.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/shell.h"
#include "loading/loading_manager.h"

namespace MFN::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::N_;
using Engine::Ref;
using Engine::Transform;
using Engine::Vector2;
using FernHall::Audio::AudioManager;
using Kit::Ui;
using MenuParts::kInk;

// Audio of the title screen (catalog addresses).
constexpr const char* kMusicTitle = "Audio/music_title";
constexpr const char* kVoWelcome = "Audio/vo_welcome";
constexpr const char* kVoPlay = "Audio/vo_lets_go";  // said on the way to the map: no praise yet

constexpr Color kGreen{0.36f, 0.78f, 0.36f, 1};
constexpr Color kOffGrey{0.72f, 0.72f, 0.78f, 1};
constexpr Color kOrange{0.96f, 0.55f, 0.15f, 1};
constexpr Color kRed{0.90f, 0.33f, 0.38f, 1};
constexpr Color kBlue{0.30f, 0.58f, 0.92f, 1};

// A state object under the machine, inactive until the machine wakes.
template <class T>
T* AddState(Transform* machine, const std::string& name) {
  return GameObject::Create(name, machine)->AddComponent<T>();
}

// Title screen --------------------------------------------------------------

struct MainMenuParts {
  GameObject *background, *logo, *play, *grownups, *loading;
  std::array<GameObject*, Globals::kCharacterCount> characters;  // left to right as they pop in
};

// Left to right in the order of their entrance delays, so they arrive in a wave.
constexpr std::array<const char*, Globals::kCharacterCount> kLineUp{"Colonel_Wemby", "Tansy",  "Quibble", "Zephyr",
                                                                    "Nib",           "Rumble", "Dusk"};

MainMenuParts BuildTitle(const Ui& ui) {
  MainMenuParts parts{};
  parts.background =
      ui.AddPicture({.name = "Background", .size = {1024, 768}, .cover = true}, {.art = "Menus/background"})
          ->GetGameObject();
  Engine::Image* logo = ui.AddPicture({.name = "Logo", .pos = {0, 230}, .size = {800, 220}}, {.art = "Menus/banner"});
  ui.In(logo->GetTransform()).AddLabel({.name = "Label", .pos = {0, 14}, .size = {760, 160}}, {"Marrowfen", 118});
  parts.logo = logo->GetGameObject();

  for (int i = 0; i < Globals::kCharacterCount; ++i) {
    const float x = (i - 3) * 136.0f;
    const float y = 10 - 22.0f * std::abs(i - 3);  // a gentle arc
    parts.characters[i] =
        ui.AddPicture({.name = std::string("Character_") + kLineUp[i], .pos = {x, y}, .size = {130, 130}},
                      {.art = std::string("Map/portrait_") + kLineUp[i]})
            ->GetGameObject();
  }

  // The play button carries the hit area; its picture breathes on its own child,
  // so the entrance and exit tweens of the button keep their own scale.
  Engine::RectTransform* play = ui.Add({.name = "PlayButton", .pos = {0, -230}, .size = {230, 230}});
  auto* playButton = play->GetGameObject()->AddComponent<Engine::Button>();
  Engine::Image* playArt =
      ui.In(play).AddPicture({.name = "PlayArt", .size = {230, 230}}, {.art = "Menus/play", .touch = true});
  playButton->SetTargetGraphic(playArt);
  Engine::Tween::Scale(playArt->GetGameObject(), {1.08f, 1.08f, 1}, 0.7f)
      .SetEase(Engine::Ease::InOutSine)
      .SetLoopPingPong();
  parts.play = play->GetGameObject();
  // Where play was, once it is pressed: a ring with a gap that spins until the map's loading screen.
  Engine::Image* ring = ui.AddPicture({.name = "PlayLoading", .pos = {0, -230}, .size = {150, 150}},
                                      {.art = "Painting/UI/ring", .tint = kInk});
  ring->SetType(Engine::ImageType::Filled);
  ring->SetFillMethod(Engine::FillMethod::Radial360);
  ring->SetFillAmount(0.75f);
  ring->GetGameObject()->SetActive(false);
  parts.loading = ring->GetGameObject();

  Engine::Button* grown =
      ui.AddButton({.name = "GrownupsButton", .pos = {-90, -90}, .size = {120, 120}, .anchor = {1, 1}},
                   {.art = "Menus/grownups", .touch = true});
  ui.In(grown->GetTransform())
      .AddLabel({.name = "Label", .pos = {0, -78}, .size = {160, 34}}, {N_("Grown-ups"), 24, kInk});
  parts.grownups = grown->GetGameObject();
  // Above the logo, clear of the grown-ups button: where the game cannot write.
  AddStorageSign(ui, {.pos = {0, -32}, .size = {700, 50}, .anchor = {0.5f, 1}});

  // The colouring book: free painting outside the rescue story. It pops in
  // after the play button.
  Engine::Button* book = ui.AddButton({.name = "BookButton", .pos = {110, 124}, .size = {130, 130}, .anchor = {0, 0}},
                                      {.art = "Menus/book", .touch = true});
  ui.In(book->GetTransform())
      .AddLabel({.name = "Label", .pos = {0, -84}, .size = {240, 36}}, {N_("Colouring book"), 26, kInk});
  book->onClick.Subscribe([] {
    if (auto op = Engine::SceneManager::LoadSceneAsync(Globals::kBookScene))
      Fernhall::Loading::LoadingManager::Instance()->Show(op);
  });
  book->GetTransform()->SetLocalScale({0, 0, 0});

  // The child's own gallery of captured pictures, opposite the book.
  Engine::Button* pictures =
      ui.AddButton({.name = "PicturesButton", .pos = {-110, 124}, .size = {130, 130}, .anchor = {1, 0}},
                   {.art = "Menus/pictures", .touch = true});
  ui.In(pictures->GetTransform())
      .AddLabel({.name = "Label", .pos = {0, -84}, .size = {240, 36}}, {N_("My pictures"), 26, kInk});
  pictures->onClick.Subscribe([] {
    if (auto op = Engine::SceneManager::LoadSceneAsync(Globals::kPicturesScene))
      Fernhall::Loading::LoadingManager::Instance()->Show(op);
  });
  pictures->GetTransform()->SetLocalScale({0, 0, 0});
  Engine::Tween::Scale(pictures->GetGameObject(), {1, 1, 1}, 0.5f).SetEase(Engine::Ease::OutBack).SetDelay(1.2f);
  Engine::Tween::Scale(book->GetGameObject(), {1, 1, 1}, 0.5f).SetEase(Engine::Ease::OutBack).SetDelay(1.1f);
  return parts;
}

}  // namespace

void MenuScenes::BuildMainMenu() {
  GameObject* root = GameObject::Create(Globals::Name(Globals::SCENE_NAMES::s01_MainMenu));
  AddLauncher(root);
  root->AddComponent<AnalyticsHelper>();
  const Ui ui = MenuParts::BuildScreen(root);
  const MainMenuParts parts = BuildTitle(ui);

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
  Ref<GameObject>* slots[] = {&intro->_cColonelWemby, &intro->_cTansy,  &intro->_cQuibble, &intro->_cZephyr,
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
  outro->_loading = parts.loading;
  outro->_vo = Engine::AssetKey::FromAddress(kVoPlay);

  parts.play->GetComponent<Engine::Button>()->onClick.Subscribe([active] {
    if (auto* a = active.Get()) a->UE_OnClickPlay();
  });
  // The grown-ups button asks for the year of birth first; passing opens the area.
  parts.grownups->GetComponent<Engine::Button>()->onClick.Subscribe([ui, canvas = Ref<Transform>(ui.Parent()), active] {
    Transform* c = canvas.Get();
    if (!c || c->Find("AgeGate")) return;  // one gate at a time
    MenuParts::BuildAgeGate(ui, [active](bool passed) {
      if (auto* a = active.Get(); a && passed) a->UE_OnClickGrownups();
    });
  });
  machineObject->SetActive(true);
}

namespace {

// Grown-ups area ------------------------------------------------------------

// A switch: a grey track with the knob on the left, and, shown while on, a
// green track with the knob on the right. Starts on the audio switch's side.
Engine::Toggle* Switch(const Ui& panel, const std::string& name, const std::string& text, float y, bool on) {
  panel.AddLabel({.name = "Label", .pos = {-120, y}, .size = {300, 60}}, {text, 38, kInk});
  // The grey track is the base of the switch: it takes the touch and carries the Toggle. The green
  // picture is its child and has the same size, so it covers the grey track and its knob while
  // shown.
  Engine::Image* off = panel.AddPicture({.name = name, .pos = {170, y}, .size = {150, 64}},
                                        {.art = "Menus/pill", .tint = kOffGrey, .touch = true});
  const Ui track = panel.In(off->GetTransform());
  // With the track 75 units to each side and the knob 28, an offset of 43 brings the knob's edge
  // to 71, leaving 4 units at the end. The green track mirrors this with +43.
  track.AddPicture({.name = "Knob", .pos = {-43, 2}, .size = {56, 56}}, {.art = "Menus/knob"});
  Engine::Image* onLook = track.AddPicture({.name = "On", .size = {150, 64}}, {.art = "Menus/pill", .tint = kGreen});
  track.In(onLook->GetTransform())
      .AddPicture({.name = "Knob", .pos = {43, 2}, .size = {56, 56}}, {.art = "Menus/knob"});
  auto* toggle = off->GetGameObject()->AddComponent<Engine::Toggle>();
  toggle->SetGraphic(onLook->GetGameObject());
  // Sets the starting side without raising onValueChanged, because the setting is only being
  // displayed here, not changed.
  toggle->SetIsOnWithoutNotify(on);
  return toggle;
}

}  // namespace

void MenuScenes::BuildGrownUps() {
  GameObject* root = GameObject::Create(Globals::Name(Globals::SCENE_NAMES::s02_GrownUps));
  AddLauncher(root);
  root->AddComponent<AnalyticsHelper>();
  const Ui ui = MenuParts::BuildScreen(root);
  ui.AddPicture({.name = "Background", .size = {1229, 922}, .cover = true}, {.art = "Menus/background"});

  // The main panel, closed until the intro opens it.
  Engine::Image* panelImage = ui.AddPicture({.name = "GrownupsPanel", .pos = {0, -10}, .size = {760, 660}},
                                            {.art = "Menus/panel", .touch = true});
  panelImage->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  auto* panel = panelImage->GetGameObject()->AddComponent<Engine::WindowPanel>();
  panel->TurnOffImmediate();
  const Ui p = ui.In(panelImage->GetTransform());
  p.AddLabel({.name = "Label", .pos = {0, 260}, .size = {600, 80}}, {N_("Grown-ups"), 60, kInk});
  // At the panel's foot, where the game cannot write (the same sign as on the title screen).
  AddStorageSign(p, {.pos = {0, -297}, .size = {700, 44}});

  AudioManager* audio = AudioManager::Instance();
  Engine::Toggle* music = Switch(p, "MusicToggle", N_("Music"), 175, !audio || audio->MusicOn());
  Engine::Toggle* vo = Switch(p, "VoiceToggle", N_("Voice-over"), 105, !audio || audio->VoOn());
  Engine::Toggle* sfx = Switch(p, "SoundsToggle", N_("Sound effects"), 35, !audio || audio->SfxOn());
  // The language switch names the language in use in its own words; each tap moves to the next.
  p.AddLabel({.name = "Label", .pos = {-120, -35}, .size = {300, 60}}, {N_("Language"), 38, kInk});
  Engine::Button* language =
      MenuParts::PillButton(p, {.name = "LanguageButton", .pos = {170, -35}, .size = {220, 64}}, "", kBlue);
  if (auto* label = language->GetTransform()->Find("Label"))
    if (auto* text = label->GetGameObject()->GetComponent<Engine::Text>())
      text->SetWords([] { return Engine::Language::NameOf(Engine::Language::Current()); });
  // Where the finished pictures go, so a grown-up can find them outside the game.
  const std::string album = Painting::PaintingStateCapture::kAlbum;
  const std::string pictures = Grownups::StateGrownupsActive::PicturesFolder(album);
  p.AddLabel({.name = "Label", .pos = {0, -102}, .size = {680, 34}}, {N_("Pictures are kept in"), 26, kInk});
  Engine::Text* where = p.AddLabel({.name = "PicturesFolder", .pos = {0, -140}, .size = {680, 40}}, {"", 24, kInk});
  where->SetText(pictures);  // a path, not a message
  where->SetWrap(true);
  Engine::Button* reset = MenuParts::PillButton(p, {.name = "ResetButton", .pos = {-175, -240}, .size = {320, 84}},
                                                N_("Reset progress"), kOrange);
  Engine::Button* open = MenuParts::PillButton(p, {.name = "OpenPicturesButton", .pos = {175, -240}, .size = {320, 84}},
                                               N_("Open pictures"), kBlue);
  Engine::Button* close =
      p.AddButton({.name = "CloseButton", .pos = {-56, -56}, .size = {90, 90}, .anchor = {1, 1}, .back = true},
                  {.art = "Menus/close", .touch = true});

  // The reset question, over the panel.
  // Full screen, so the panel's controls behind it cannot be pressed meanwhile.
  Engine::Image* questionImage =
      ui.AddPicture({.name = "ResetPanel", .fill = true}, {.tint = Color{0.10f, 0.08f, 0.20f, 0.5f}, .touch = true});
  questionImage->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  auto* question = questionImage->GetGameObject()->AddComponent<Engine::WindowPanel>();
  question->TurnOffImmediate();
  const Ui q =
      ui.In(ui.In(questionImage->GetTransform())
                .AddPicture({.name = "QuestionCard", .size = {640, 400}}, {.art = "Menus/panel", .touch = true})
                ->GetTransform());
  q.AddLabel({.name = "Label", .pos = {0, 110}, .size = {560, 70}}, {N_("Start again?"), 54, kInk});
  q.AddLabel({.name = "Label", .pos = {0, 40}, .size = {560, 80}},
             {N_("Every rescued friend will need rescuing again."), 28, kInk});
  Engine::Button* yes =
      MenuParts::PillButton(q, {.name = "YesButton", .pos = {-130, -100}, .size = {220, 90}}, N_("Yes"), kRed);
  Engine::Button* no =
      MenuParts::PillButton(q, {.name = "NoButton", .pos = {130, -100}, .size = {220, 90}}, N_("No"), kGreen);

  ParentGateOld::ParentGate* codeGate = MenuParts::BuildCodeGate(ui);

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
  active->_album = album;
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
  language->onClick.Subscribe([a] {
    if (auto* s = a.Get()) s->UE_NextLanguage();
  });
  close->onClick.Subscribe([a] {
    if (auto* s = a.Get()) s->UE_ClickClose();
  });
  // Reset and opening the pictures folder (which takes the screen away from
  // the game) ask for the code first; the right code does what was pressed.
  Ref<ParentGateOld::ParentGate> gate(codeGate);
  auto pressed = std::make_shared<std::function<void(Grownups::StateGrownupsActive&)>>();
  auto askFirst = [gate, pressed](void (Grownups::StateGrownupsActive::*action)()) {
    return [gate, pressed, action] {
      *pressed = [action](Grownups::StateGrownupsActive& s) { (s.*action)(); };
      if (auto* g = gate.Get()) g->Show();
    };
  };
  reset->onClick.Subscribe(askFirst(&Grownups::StateGrownupsActive::UE_ClickReset));
  open->onClick.Subscribe(askFirst(&Grownups::StateGrownupsActive::UE_ClickOpenPictures));
  codeGate->Event_Success.Subscribe([gate, a, pressed](bool) {
    if (auto* g = gate.Get()) g->Hide(false);
    if (auto* s = a.Get(); s && *pressed) (*pressed)(*s);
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
  Engine::SceneManager::RegisterScene(
      Globals::Name(Globals::SCENE_NAMES::s01_MainMenu), [](Engine::Scene&) { BuildMainMenu(); }, ArtPreload::For([] {
        std::vector<std::string> keys{"menus", "Painting/UI/ring"};
        for (const char* c : kLineUp) keys.push_back(std::string("Map/portrait_") + c);
        return keys;
      }));
  Engine::SceneManager::RegisterScene(
      Globals::Name(Globals::SCENE_NAMES::s02_GrownUps), [](Engine::Scene&) { BuildGrownUps(); },
      ArtPreload::For([] { return std::vector<std::string>{"menus"}; }));
}

}  // namespace MFN::Scenes
