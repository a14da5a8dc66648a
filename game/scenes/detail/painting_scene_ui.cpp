// The painting scene's controls: tools on the left, the palette on the
// right, the back button and the region switch in the left corners, the
// capture button under the page, and the capture's countdown, permission
// panel and overlay. Laid out in screen pixels on an overlay canvas; the
// buttons are at least 84 px, for small fingers.
#include <cmath>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/state_machine.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/ui.h"
#include "game/painting/painting.h"
#include "game/scenes/detail/painting_scene_parts.h"
#include "game/shell/manager.h"

namespace MFN::Scenes::detail {

namespace {

using namespace MFN::Painting;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;

constexpr Color kSunflower{1.0f, 0.82f, 0.25f, 1};
constexpr Color kPanel{1, 1, 1, 0.6f};

struct ToolSpec {
  const char* name;
  const char* icon;
  const char* brush;  // none: no brush (stickers)
  PaintingToolType type;
  bool particles;
};

PaintingUIToolController* BuildTools(const PaintingSceneParts& p, Transform* ui) {
  RectTransform* panel = Element("Tools", ui, {0, 0.5f}, {70, -10}, {124, 580});
  panel->GetGameObject()->AddComponent<Engine::Image>()->SetColor(kPanel);
  auto* controller = panel->GetGameObject()->AddComponent<PaintingUIToolController>();
  controller->m_paintingLogic = p.logic;
  controller->m_toolContainer = panel->GetTransform();

  Engine::GameObject* sparkleObject = p.brushSparkles ? p.brushSparkles->GetGameObject() : nullptr;
  PaintingParticleController* particles = nullptr;
  if (sparkleObject) {
    particles = sparkleObject->AddComponent<PaintingParticleController>();
    particles->m_paintingLogic = p.logic;
  }
  const ToolSpec tools[] = {
      {"Tool-Marker", "icon_marker", "marker", PaintingToolType::Brush, false},
      {"Tool-Crayon", "icon_crayon", "crayon", PaintingToolType::Brush, false},
      {"Tool-Sparkle", "icon_sparkle", "sparkle", PaintingToolType::Brush, true},
      {"Tool-Bucket", "icon_bucket", "bucket", PaintingToolType::Bucket, false},
      {"Tool-Sticker", "icon_sticker", nullptr, PaintingToolType::Sticker, false},
  };
  float y = 216;
  for (const ToolSpec& t : tools) {
    RectTransform* rt = Element(t.name, panel->GetTransform(), {0.5f, 0.5f}, {0, y}, {96, 96});
    GameObject* go = rt->GetGameObject();
    auto* face = go->AddComponent<Engine::Image>();
    face->SetSprite(p.resources->Sprite("button"));
    Engine::Image* on = Picture("On", rt->GetTransform(), p.resources->Sprite("button"), {96, 96}, kSunflower);
    Picture("Icon", rt->GetTransform(), p.resources->Sprite(t.icon), {72, 72});
    PaintingUIToolButton* button = nullptr;
    if (t.particles) {
      auto* withParticles = go->AddComponent<PaintingUIToolButtonParticles>();
      withParticles->m_particles = particles;
      button = withParticles;
    } else {
      button = go->AddComponent<PaintingUIToolButton>();
    }
    button->m_toolType = t.type;
    button->m_brushConfig = t.brush ? p.resources->Brush(t.brush) : nullptr;
    button->m_toolController = controller;
    button->m_childRectTransform = rt;
    button->m_imageOn = on->GetGameObject();
    button->m_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
    y -= 108;
  }
  return controller;
}

PaintingUIPaintController* BuildPalette(const PaintingSceneParts& p, Transform* ui) {
  RectTransform* column = Element("Palette", ui, {1, 1}, {-100, -24}, {172, 0});
  column->SetPivot({0.5f, 1});
  auto* controller = column->GetGameObject()->AddComponent<PaintingUIPaintController>();
  controller->m_paintingLogic = p.logic;
  controller->m_coloursTransform = column->GetTransform();
  std::stringstream list(controller->m_colours);
  std::string hex;
  while (std::getline(list, hex, ',')) {
    RectTransform* rt = Element("Paint-" + hex, column->GetTransform(), {0, 1}, {0, 0}, {80, 80});
    GameObject* go = rt->GetGameObject();
    auto* dot = go->AddComponent<Engine::Image>();
    dot->SetSprite(p.resources->Sprite("dot"));
    Engine::Image* ring = Picture("Outline", rt->GetTransform(), p.resources->Sprite("ring"), {92, 92}, kInk);
    Picture("Shine", rt->GetTransform(), p.resources->Sprite("shine"), {80, 80});
    auto* button = go->AddComponent<PaintingUIPaintButton>();
    button->m_image = dot;
    button->m_outline = ring;
    button->m_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
    button->Setup(controller, hex);
  }
  auto* layout = column->GetGameObject()->AddComponent<PaintingUIPaintLayoutGroup>();
  layout->m_size = {80, 80};
  layout->m_spacing = -2;
  layout->Distribute();
  return controller;
}

GeneralUIButton* MakeButton(const PaintingSceneParts& p, Transform* ui, const char* name, Vector2 anchor,
                            Vector2 position, float size, const char* icon) {
  GameObject* go = ButtonFace(*p.resources, name, ui, anchor, position, size, icon);
  return go->AddComponent<GeneralUIButton>();
}

void BuildRegionSwitch(const PaintingSceneParts& p, Transform* ui) {
  GameObject* go = ButtonFace(*p.resources, "Region Switch", ui, {0, 0}, {70, 50}, 84, "");
  Engine::Image* on = Picture("Regions On", go->GetTransform(), p.resources->Sprite("icon_regions"), {62, 62});
  Engine::Image* off = Picture("Regions Off", go->GetTransform(), p.resources->Sprite("icon_free"), {62, 62});
  auto* toggle = go->AddComponent<PaintingUIRegionToggleButton>();
  toggle->m_paintingLogic = p.logic;
  toggle->m_activeState = on->GetGameObject();
  toggle->m_inactiveState = off->GetGameObject();
  toggle->m_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  toggle->m_preventDoubleTap = false;
}

Engine::SceneStateMachine* BuildCountdown(Transform* ui) {
  RectTransform* rt = Element("Countdown", ui, {0.5f, 0.5f}, kPageCentre, {200, 200});
  auto* machine = rt->GetGameObject()->AddComponent<Engine::SceneStateMachine>();
  machine->ActivateInitialState = false;
  for (const char* name : {"three", "two", "one", "capture"}) {
    RectTransform* state = Element(name, rt->GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    state->GetGameObject()->AddComponent<Engine::SceneState>();
    const std::string digit = name == std::string("three") ? "3" : name == std::string("two") ? "2" : name == std::string("one") ? "1" : "";
    if (!digit.empty()) Label("Digit", state->GetTransform(), digit, 150, {200, 200}, {1, 1, 1, 0.95f});
  }
  return machine;
}

Engine::WindowPanel* BuildPermissionPanel(const PaintingSceneParts& p, Transform* ui) {
  RectTransform* rt = Element("Save Permission", ui, {0.5f, 0.5f}, {0, 0}, {560, 300});
  GameObject* go = rt->GetGameObject();
  go->AddComponent<Engine::Image>()->SetColor({1, 0.98f, 0.92f, 1});
  go->AddComponent<Engine::CanvasGroup>();
  auto* panel = go->AddComponent<Engine::WindowPanel>();
  Label("Question", rt->GetTransform(), "Can we keep your picture?", 40, {520, 120}, kInk, {0, 60});
  GameObject* yes = ButtonFace(*p.resources, "Yes", rt->GetTransform(), {0.5f, 0.5f}, {0, -70}, 110, "", kSunflower);
  Label("Label", yes->GetTransform(), "Yes!", 40, {110, 110});
  Engine::Ref<PaintingStateCapture> capture(p.capture);
  yes->AddComponent<Engine::Button>()->onClick.Subscribe([capture] {
    if (auto* c = capture.Get()) c->UE_HandleUserPermissions();
  });
  go->SetActive(false);
  return panel;
}

PaintingUICaptureOverlay* BuildOverlay(const PaintingSceneParts& p, Transform* ui) {
  RectTransform* holder = Element("Capture Overlay", ui, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* overlay = holder->GetGameObject()->AddComponent<PaintingUICaptureOverlay>();
  RectTransform* card = Element("Overlay", holder->GetTransform(), {0.5f, 0.5f}, {0, 10}, {600, 520});
  card->GetGameObject()->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
  overlay->m_overlay = card;
  overlay->m_canvasGroup = card->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  overlay->m_imageContainerSquare = Picture("Picture Square", card->GetTransform(), nullptr, {420, 420}, Color::white(), {0, 20});
  overlay->m_imageContainerRectangular = Picture("Picture Wide", card->GetTransform(), nullptr, {540, 405}, Color::white(), {0, 20});
  for (auto [name, size, target] : {std::tuple{"Sheen Square", Vector2{420, 420}, &overlay->m_imageMaskSquare},
                                    std::tuple{"Sheen Wide", Vector2{540, 405}, &overlay->m_imageMaskRectangular}}) {
    Engine::Image* sheen = Picture(name, card->GetTransform(), p.resources->White(), size, {1, 1, 1, 0.35f}, {0, 20});
    sheen->SetType(Engine::ImageType::Filled);
    sheen->SetFillMethod(Engine::FillMethod::Vertical);
    *target = sheen;
  }
  Label("Praise", card->GetTransform(), "Well done!", 44, {560, 60}, kInk, {0, -228});
  RectTransform* ring = Element("Sparkle Ring", card->GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * float(i) / 8;
    Picture("Star", ring->GetTransform(), p.resources->Sprite("spark"), {48, 48}, kSunflower,
            {330 * std::cos(a), 290 * std::sin(a)});
  }
  overlay->m_particleContainer = ring;
  overlay->m_sfxReveal = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
  card->GetGameObject()->SetActive(false);
  return overlay;
}

}  // namespace

void BuildPaintingUI(const PaintingSceneParts& p, Transform* ui) {
  std::string character = Globals::Name(Manager::Instance()->Character());
  for (char& c : character)
    if (c == '_') c = ' ';
  Label("Title", ui, "Colour in " + character + "!", 44, {560, 70}, kInk, {kPageCentre.x, 352});

  PaintingUIToolController* tools = BuildTools(p, ui);
  PaintingUIPaintController* palette = BuildPalette(p, ui);
  p.intro->m_toolController = tools;
  p.intro->m_paintController = palette;
  p.draw->m_toolController = tools;
  p.draw->m_paintController = palette;

  Engine::Ref<PaintingLogic> logic(p.logic);
  GeneralUIButton* back = MakeButton(p, ui, "Back", {0, 1}, {70, -44}, 76, "icon_back");
  back->m_eventClick.Subscribe([logic](GeneralUIButton*) {
    if (auto* l = logic.Get()) l->GoBackToRoom();
  });
  BuildRegionSwitch(p, ui);
  BuildPageEdits(p, ui);
  GeneralUIButton* captureButton = MakeButton(p, ui, "Capture Button", {0.5f, 0}, {kPageCentre.x, 76}, 116, "icon_camera");
  captureButton->m_eventClick.Subscribe([logic](GeneralUIButton*) {
    if (auto* l = logic.Get()) l->GoToCaptureState();
  });

  PaintingStateCapture* capture = p.capture;
  capture->m_captureButton = captureButton;
  capture->m_captureFrameSquare = Element("Capture Frame Square", ui, {0.5f, 0.5f}, kPageCentre, {480, 480});
  capture->m_captureFrameRectangle = Element("Capture Frame Wide", ui, {0.5f, 0.5f}, kPageCentre, {640, 480});
  capture->m_captureFrameSquare->GetGameObject()->SetActive(false);
  capture->m_captureFrameRectangle->GetGameObject()->SetActive(false);
  capture->m_countdownStates = BuildCountdown(ui);
  capture->m_skipCountdown = false;
  capture->m_saveAuthorisePopover = BuildPermissionPanel(p, ui);
  capture->m_captureOverlay = BuildOverlay(p, ui);
  capture->m_sfxCountdownBeep = Engine::AssetKey::FromAddress("Audio/sfx_tones");
  capture->m_sfxCapture = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  capture->m_voFeedback = Engine::AssetKey::FromAddress("Audio/vo_well_done");
}

}  // namespace MFN::Scenes::detail
