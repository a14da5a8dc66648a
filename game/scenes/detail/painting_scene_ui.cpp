// The painting scene's controls: tools on the left, the palette on the
// right, the back button and the region switch in the left corners, the
// capture button under the page, and the capture's countdown, permission
// panel and overlay. Laid out in screen pixels on an overlay canvas; the
// buttons are at least 84 px, for small fingers.
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/language.h"
#include "engine/core/state_machine.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/ui.h"
#include "game/painting/painting.h"
#include "game/scenes/detail/painting_scene_parts.h"
#include "game/scenes/detail/scene_art.h"
#include "game/shell/manager.h"

namespace MFN::Scenes::detail {

namespace {

using namespace MFN::Painting;
using Engine::Color;
using Engine::GameObject;
using Engine::N_;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;

constexpr Color kPanel{1, 1, 1, 0.6f};

// One row of the table in BuildTools; a tool is added there and needs no other code here unless it
// has a new kind of button.
struct ToolSpec {
  const char* name;
  const char* icon;
  const char* brush;  // none: no brush (stickers)
  PaintingToolType type;
  bool particles;
  const char* voice;  // the tool's name, spoken when it is picked
};

// Builds the tool column and returns its controller, which the intro and draw states need. Every
// button points back to this controller, so the controller is made before the buttons.
PaintingUIToolController* BuildTools(const PaintingSceneParts& p, const Kit::Ui& ui) {
  Engine::Image* panel = ui.AddPicture({.name = "Tools", .pos = {70, 2}, .size = {124, 580}, .anchor = {0, 0.5f}},
                                       {.tint = kPanel, .touch = true});
  auto* controller = panel->GetGameObject()->AddComponent<PaintingUIToolController>();
  controller->m_paintingLogic = p.logic;
  controller->m_toolContainer = panel->GetTransform();

  // The sparkles are optional: without them `particles` stays null and the sparkle tool's button
  // is built with no particle controller.
  Engine::GameObject* sparkleObject = p.brushSparkles ? p.brushSparkles->GetGameObject() : nullptr;
  PaintingParticleController* particles = nullptr;
  if (sparkleObject) {
    particles = sparkleObject->AddComponent<PaintingParticleController>();
    particles->m_paintingLogic = p.logic;
    particles->m_fingerClearance = 28;
  }
  const ToolSpec tools[] = {
      {"Tool-Marker", "icon_marker", "marker", PaintingToolType::Brush, false, "Audio/vo_tool_marker"},
      {"Tool-Crayon", "icon_crayon", "crayon", PaintingToolType::Brush, false, "Audio/vo_tool_crayon"},
      {"Tool-Sparkle", "icon_sparkle", "sparkle", PaintingToolType::Brush, true, "Audio/vo_tool_sparkle"},
      {"Tool-Bucket", "icon_bucket", "bucket", PaintingToolType::Bucket, false, "Audio/vo_tool_bucket"},
      {"Tool-Eraser", "icon_eraser", "eraser", PaintingToolType::Brush, false, "Audio/vo_tool_eraser"},
      {"Tool-Sticker", "icon_sticker", nullptr, PaintingToolType::Sticker, false, "Audio/vo_tool_sticker"},
  };
  // The centres run 240, 144, 48, -48, -144, -240, even about the panel's middle. Faces of 88
  // leave gaps of 8, and the outer ones end at 284, inside the panel's half height of 290. A
  // seventh tool would need a smaller step or a taller panel.
  float y = 240;  // six tools, 96 apart
  for (const ToolSpec& t : tools) {
    Engine::Image* face =
        ui.In(panel->GetTransform())
            .AddPicture({.name = t.name, .pos = {0, y}, .size = {88, 88}}, {.art = UiArt("button"), .touch = true});
    const Kit::Ui in = ui.In(face->GetTransform());
    // The chosen look is a second face of the same size, so it covers the white one completely;
    // the icon is added after it to stay visible on both.
    Engine::Image* on = in.AddPicture({.name = "On", .size = {88, 88}}, {.art = UiArt("button"), .tint = kSunflower});
    in.AddPicture({.name = "Icon", .size = {66, 66}}, {.art = UiArt(t.icon)});
    GameObject* go = face->GetGameObject();
    // Both kinds of button are handled through the base pointer, so the shared fields below are
    // filled once for either.
    PaintingUIToolButton* button = nullptr;
    if (t.particles) {
      auto* withParticles = go->AddComponent<PaintingUIToolButtonParticles>();
      withParticles->m_particles = particles;
      button = withParticles;
    } else {
      button = go->AddComponent<PaintingUIToolButton>();
    }
    button->m_toolType = t.type;
    // The brush is null for the sticker tool, and also when its file does not load. The pointer is
    // borrowed: PaintingBrushes owns the brush and has to outlive the button's use of it.
    button->m_brushConfig = t.brush ? p.brushes->Get(t.brush) : nullptr;
    button->m_toolController = controller;
    button->m_childRectTransform = face->GetRectTransform();
    button->m_imageOn = on->GetGameObject();
    button->m_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
    button->m_voToolName = Engine::AssetKey::FromAddress(t.voice);
    y -= 96;
  }
  return controller;
}

// Twelve colours in pairs, light beside dark where it helps: green and
// yellow, orange and red, pink and purple, blue and sky blue, brown and a
// skin tone, grey and black. None is white, which would not show on paper.
constexpr const char* kPaletteColours =
    "#6AD37B,#FEC80A,#FE9923,#FF3234,#F06BB5,#8429E7,#2E5BD6,#59AEDD,#8B5A2B,#EDB88B,#8E959C,#1F1F24";
// The dots, their outlines and the layout below are all sized from this, so they change together.
constexpr float kPaintButton = 84;  // reference pixels; at least 80 on a 1024 x 768 screen

// Makes one button for each colour in the list, then lets the layout group place them. The column
// has no height of its own; it is pinned by its top edge, 24 below the screen's top, and the
// buttons hang down from there.
PaintingUIPaintController* BuildPalette(const PaintingSceneParts& p, const Kit::Ui& ui) {
  RectTransform* column =
      ui.Add({.name = "Palette", .pos = {-100, -24}, .size = {180, 0}, .anchor = {1, 1}, .pivot = {0.5f, 1}});
  auto* controller = column->GetGameObject()->AddComponent<PaintingUIPaintController>();
  controller->m_paintingLogic = p.logic;
  controller->m_coloursTransform = column->GetTransform();
  controller->m_colours = kPaletteColours;
  // The stream works on a copy, so the controller's list stays whole. Each piece keeps its # and
  // serves as both the colour and part of the name, as in "Paint-#6AD37B". The last colour needs
  // no comma after it.
  std::stringstream list(controller->m_colours);
  std::string hex;
  while (std::getline(list, hex, ',')) {
    Engine::Image* dot =
        ui.In(column).AddPicture({.name = "Paint-" + hex, .size = {kPaintButton, kPaintButton}, .anchor = {0, 1}},
                                 {.art = UiArt("dot"), .touch = true});
    const Kit::Ui in = ui.In(dot->GetTransform());
    // The ring is 96 across round a dot of 84, so it stands out 6 on each side.
    Engine::Image* ring = in.AddPicture({.name = "Outline", .size = {kPaintButton + 12, kPaintButton + 12}},
                                        {.art = UiArt("ring"), .tint = kInk});
    in.AddPicture({.name = "Shine", .size = {kPaintButton, kPaintButton}}, {.art = UiArt("shine")});
    auto* button = dot->GetGameObject()->AddComponent<PaintingUIPaintButton>();
    button->m_image = dot;
    button->m_outline = ring;
    button->m_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
    // Setup comes after the picture, ring and sound are assigned, so it can use any of them.
    button->Setup(controller, hex);
  }
  // The layout is added and run only after the loop, because Distribute has to find the finished
  // buttons in the column.
  auto* layout = column->GetGameObject()->AddComponent<PaintingUIPaintLayoutGroup>();
  // Staggered: each button half a row below the one before, in the other
  // column, so twelve fit the height of the screen without touching.
  layout->m_size = {kPaintButton, kPaintButton};
  // This is -36, which makes the step from one button to the next 84 - 36 = 48. Two buttons in the
  // same column are then 96 apart with a gap of 12, and twelve take 11 * 48 + 84 = 612 in height.
  layout->m_spacing = -kPaintButton / 2 + 6;
  layout->Distribute();
  return controller;
}

GeneralUIButton* MakeButton(const Kit::Ui& ui, const Kit::Element& element, const char* icon) {
  return ButtonFace(ui, element, icon)->AddComponent<GeneralUIButton>();
}

void BuildRegionSwitch(const PaintingSceneParts& p, const Kit::Ui& ui) {
  // The face gets no icon of its own because two pictures share its middle and the toggle decides
  // which one shows.
  GameObject* go = ButtonFace(ui, {.name = "Region Switch", .pos = {70, 46}, .size = {84, 84}, .anchor = {0, 0}}, "");
  const Kit::Ui in = ui.In(go->GetTransform());
  Engine::Image* on = in.AddPicture({.name = "Regions On", .size = {62, 62}}, {.art = UiArt("icon_regions")});
  Engine::Image* off = in.AddPicture({.name = "Regions Off", .size = {62, 62}}, {.art = UiArt("icon_free")});
  auto* toggle = go->AddComponent<PaintingUIRegionToggleButton>();
  toggle->m_paintingLogic = p.logic;
  toggle->m_activeState = on->GetGameObject();
  toggle->m_inactiveState = off->GetGameObject();
  toggle->m_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  // Said as the tap flips the switch: what painting does from now on.
  toggle->m_voDefault = Engine::AssetKey::FromAddress("Audio/vo_regions_off");
  // The two clips name the result of the tap, not the state before it: tapping while regions are
  // inactive turns them on, so that field holds the "on" clip.
  toggle->m_voRegionsInActive = Engine::AssetKey::FromAddress("Audio/vo_regions_on");
  // A quick second tap counts as well, so a child can flip the switch and flip it straight back.
  toggle->m_preventDoubleTap = false;
}

// Builds the states "three", "two", "one" and "capture" as children of one machine, in the order
// they are counted. The caller hands the machine to the capture state.
Engine::SceneStateMachine* BuildCountdown(const Kit::Ui& ui) {
  RectTransform* rt = ui.Add({.name = "Countdown", .pos = kPageCentre, .size = {200, 200}});
  auto* machine = rt->GetGameObject()->AddComponent<Engine::SceneStateMachine>();
  // Building the scene must not start the count, so the machine is told not to enter its first
  // state by itself.
  machine->ActivateInitialState = false;
  const std::pair<const char*, const char*> steps[] = {{"three", "3"}, {"two", "2"}, {"one", "1"}, {"capture", ""}};
  for (const auto& [name, digit] : steps) {
    RectTransform* state = ui.In(rt).Add({.name = name, .size = {200, 200}});
    state->GetGameObject()->AddComponent<Engine::SceneState>();
    // The "capture" state has an empty digit and stays without pictures, so nothing of the
    // countdown covers the page at that moment.
    if (!*digit) continue;
    // A big white digit in a thick ink outline on a sunny disc: it reads on
    // a white page, a black one and every colour between.
    const Kit::Ui in = ui.In(state);
    in.AddPicture({.name = "Disc", .size = {230, 230}}, {.art = UiArt("dot"), .tint = kSunflower});
    constexpr float kOutline = 7;
    // Sixteen ink copies of the digit, 22.5 degrees apart on a circle of radius 7, merge into the
    // outline; i = 4 lies straight above the middle at about (0, 7). The white digit has to be
    // added after them or the ink would cover it.
    for (int i = 0; i < 16; ++i) {
      const float a = 6.2831853f * float(i) / 16;
      in.AddLabel({.name = "Outline", .pos = {kOutline * std::cos(a), kOutline * std::sin(a)}, .size = {230, 230}},
                  {digit, 180, kInk});
    }
    in.AddLabel({.name = "Digit", .size = {230, 230}}, {digit, 180, Color::white()});
  }
  return machine;
}

Engine::WindowPanel* BuildPermissionPanel(const PaintingSceneParts& p, const Kit::Ui& ui) {
  Engine::Image* card =
      ui.AddPicture({.name = "Save Permission", .size = {560, 300}}, {.tint = {1, 0.98f, 0.92f, 1}, .touch = true});
  GameObject* go = card->GetGameObject();
  go->AddComponent<Engine::CanvasGroup>();
  auto* panel = go->AddComponent<Engine::WindowPanel>();
  const Kit::Ui in = ui.In(card->GetTransform());
  in.AddLabel({.name = "Question", .pos = {0, 60}, .size = {520, 120}}, {N_("Can we keep your picture?"), 40, kInk});
  GameObject* yes = ButtonFace(in, {.name = "Yes", .pos = {0, -70}, .size = {110, 110}}, "", kSunflower);
  in.In(yes->GetTransform()).AddLabel({.name = "Label", .size = {110, 110}}, {N_("Yes!"), 40, kInk});
  Engine::Ref<PaintingStateCapture> capture(p.capture);
  yes->AddComponent<Engine::Button>()->onClick.Subscribe([capture] {
    if (auto* c = capture.Get()) c->UE_HandleUserPermissions();
  });
  go->SetActive(false);
  return panel;
}

PaintingUICaptureOverlay* BuildOverlay(const Kit::Ui& ui) {
  RectTransform* holder = ui.Add({.name = "Capture Overlay"});
  auto* overlay = holder->GetGameObject()->AddComponent<PaintingUICaptureOverlay>();
  Engine::Image* card = ui.In(holder).AddPicture({.name = "Overlay", .pos = {0, 10}, .size = {600, 520}},
                                                 {.tint = {1, 1, 1, 1}, .touch = true});
  overlay->m_overlay = card->GetRectTransform();
  overlay->m_canvasGroup = card->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  const Kit::Ui in = ui.In(card->GetTransform());
  overlay->m_imageContainerSquare = in.AddPicture({.name = "Picture Square", .pos = {0, 20}, .size = {420, 420}}, {});
  overlay->m_imageContainerRectangular =
      in.AddPicture({.name = "Picture Wide", .pos = {0, 20}, .size = {540, 405}}, {});
  for (auto [name, size, target] : {std::tuple{"Sheen Square", Vector2{420, 420}, &overlay->m_imageMaskSquare},
                                    std::tuple{"Sheen Wide", Vector2{540, 405}, &overlay->m_imageMaskRectangular}}) {
    Engine::Image* sheen = in.AddPicture({.name = name, .pos = {0, 20}, .size = size},
                                         {.tint = {1, 1, 1, 0.35f}, .sprite = ui.Art()->White()});
    sheen->SetType(Engine::ImageType::Filled);
    sheen->SetFillMethod(Engine::FillMethod::Vertical);
    *target = sheen;
  }
  overlay->m_caption =
      in.AddLabel({.name = "Praise", .pos = {0, -228}, .size = {560, 60}}, {overlay->m_keptCaption, 44, kInk});
  RectTransform* ring = in.Add({.name = "Sparkle Ring"});
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * float(i) / 8;
    in.In(ring).AddPicture({.name = "Star", .pos = {330 * std::cos(a), 290 * std::sin(a)}, .size = {48, 48}},
                           {.art = UiArt("spark"), .tint = kSunflower});
  }
  overlay->m_particleContainer = ring;
  overlay->m_sfxReveal = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
  card->GetGameObject()->SetActive(false);
  return overlay;
}

}  // namespace

namespace {

// One sentence with the page's name in it: "Colour in Colonel Wemby!", or
// for a book page "Colour in the hot dog!". A book picture's name is a
// message with its article, "the hot dog", made from the page's name at the
// end of its address ("Pages/book/HotDog/HotDog"; "MyHouse" has no article:
// "my house"); the catalogue's list of them is made from the book the same
// way (tools/i18n/catalogue.py).
std::string PageTitle(const std::string& book, Globals::CHARACTERS character) {
  std::string name;
  if (book.empty()) {
    name = Globals::DisplayName(character);
  } else {
    std::string words;
    for (char c : book.substr(book.find_last_of('/') + 1)) {
      if (std::isupper(static_cast<unsigned char>(c)) && !words.empty()) words += ' ';
      words += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (words.rfind("my ", 0) != 0) words = "the " + words;
    name = Engine::TrIn("book picture", words);
  }
  // TRANSLATORS: the painting screen's title; {name} is a friend's name
  // ("Colonel Wemby") or a book picture's name with its article ("the hot dog").
  return Engine::Fill(Engine::Tr("Colour in {name}!"), {{"name", name}});
}

}  // namespace

void BuildPaintingUI(const PaintingSceneParts& p, const Kit::Ui& ui) {
  Engine::Text* title = ui.AddLabel({.name = "Title", .pos = {kPageCentre.x, 352}, .size = {560, 70}}, {"", 44, kInk});
  title->SetWords([book = Manager::Instance()->BookPage(), character = Manager::Instance()->Character()] {
    return PageTitle(book, character);
  });
  title->GetGameObject()->AddComponent<PaintingUIPageTitle>()->m_paintingLogic = p.logic;

  PaintingUIToolController* tools = BuildTools(p, ui);
  PaintingUIPaintController* palette = BuildPalette(p, ui);
  p.intro->m_toolController = tools;
  p.intro->m_paintController = palette;
  p.draw->m_toolController = tools;
  p.draw->m_paintController = palette;
  if (p.bucket) p.bucket->m_paintController = palette;
  if (p.stickers) BuildStickerTray(p, ui, palette->GetGameObject());

  Engine::Ref<PaintingLogic> logic(p.logic);
  GeneralUIButton* back =
      MakeButton(ui, {.name = "Back", .pos = {70, -44}, .size = {76, 76}, .anchor = {0, 1}, .back = true}, "icon_back");
  back->m_eventClick.Subscribe([logic](GeneralUIButton*) {
    if (auto* l = logic.Get()) l->GoBackToRoom();
  });
  BuildRegionSwitch(p, ui);
  BuildPageEdits(p, ui);
  GeneralUIButton* captureButton =
      MakeButton(ui, {.name = "Capture Button", .pos = {kPageCentre.x, 76}, .size = {116, 116}, .anchor = {0.5f, 0}},
                 "icon_camera");
  captureButton->m_eventClick.Subscribe([logic](GeneralUIButton*) {
    if (auto* l = logic.Get()) l->GoToCaptureState();
  });

  PaintingStateCapture* capture = p.capture;
  capture->m_captureButton = captureButton;
  capture->m_captureFrameSquare =
      ui.Add({.name = "Capture Frame Square", .pos = kPageCentre, .size = {480, 480}, .active = false});
  capture->m_captureFrameRectangle =
      ui.Add({.name = "Capture Frame Wide", .pos = kPageCentre, .size = {640, 480}, .active = false});
  capture->m_countdownStates = BuildCountdown(ui);
  capture->m_skipCountdown = false;
  capture->m_saveAuthorisePopover = BuildPermissionPanel(p, ui);
  capture->m_captureOverlay = BuildOverlay(ui);
  capture->m_sfxCountdownBeep = Engine::AssetKey::FromAddress("Audio/sfx_count_tick");
  capture->m_voCountThree = Engine::AssetKey::FromAddress("Audio/vo_count_3");
  capture->m_voCountTwo = Engine::AssetKey::FromAddress("Audio/vo_count_2");
  capture->m_voCountOne = Engine::AssetKey::FromAddress("Audio/vo_count_1");
  capture->m_sfxCapture = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  capture->m_voFeedback = Engine::AssetKey::FromAddress("Audio/vo_praise");
  capture->m_voNotKept = Engine::AssetKey::FromAddress("Audio/vo_not_kept");
}

}  // namespace MFN::Scenes::detail
