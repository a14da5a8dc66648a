/*
 * Builds the painting scene from code and registers it by name. Build first makes the managers and
 * profiles available, then assembles the activity under an inactive root: the logic, its five
 * states, the page container, two cameras, the sparkle particles and the UI. The parts find each
 * other through pointers stored on the logic and passed to BuildPaintingUI, so the root is
 * activated last, when those pointers are set. Positions are in pixel-sized units around
 * kPageCentre, shared by the card, the canvases and the zoomed camera.
 */
#include "game/scenes/painting_scene.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/state_machine.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui.h"
#include "game/painting/painting.h"
#include "game/scenes/detail/painting_scene_parts.h"
#include "game/scenes/detail/scene_art.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/manager.h"
#include "game/shell/profile_manager.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_asset_resolver.h"
#include "painting/canvas/painting_screen_camera_controller.h"

namespace MFN::Scenes {

namespace {

using namespace MFN::Painting;
using namespace MFN::Scenes::detail;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;
using Brush = FernHall::Games::Painting::Tools::PaintingBrush;

// The sunny backdrop and the white paper card the page lies on.
void BuildBackdrop(SceneArt& art) {
  // Backdrop sprites use negative sorting orders, from -30 for the sun up to -19 for the card,
  // which leaves 0 and above to what is painted on the page. The explicit size goes with the
  // sliced draw mode, so the texture's own dimensions do not decide the result.
  auto sprite = [&](const std::string& name, Engine::Sprite* s, Engine::Vector3 at, Vector2 size, Color c, int order) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    r->SetSprite(s);
    r->SetDrawMode(Engine::SpriteDrawMode::Sliced);
    r->SetSize(size);
    r->SetColor(c);
    r->SetSortingOrder(order);
  };
  sprite("Sun", art.Get(UiArt("sun")), {-300, 300, 5}, {180, 180}, Color::white(), -30);
  sprite("Cloud A", art.Get(UiArt("cloud")), {250, 300, 5}, {200, 200}, {1, 1, 1, 0.9f}, -29);
  sprite("Cloud B", art.Get(UiArt("cloud")), {-200, -290, 5}, {240, 240}, {1, 1, 1, 0.8f}, -29);
  // The shadow is 8 units larger than the card each way and shifted by (6, -8). To the right it
  // reaches 6 + 338 = 344 against the card's 334, so 10 units show; below, 8 + 258 = 266 against
  // 254, so 12 show. At the left and top the card hides it. Changing one size means rechecking the
  // other.
  sprite("Card Shadow", art.White(), {kPageCentre.x + 6, kPageCentre.y - 8, 4}, {676, 516}, {0.1f, 0.2f, 0.35f, 0.25f},
         -20);
  sprite("Card", art.White(), {kPageCentre.x, kPageCentre.y, 4}, {668, 508}, {1, 0.99f, 0.96f, 1}, -19);
}

void Build(Engine::Scene&) {
  // A run started straight in this scene gets the managers and the profiles the start-up would give it.
  AddLauncher(GameObject::Create("Launcher"));
  // Instance() is used without a null check, so AddLauncher must come first: it is what gets the
  // profile manager created.
  MFN::Profiles::ProfileManager::Instance()->Init();
  FernHall::Games::Painting::Tools::PaintingBrushAssetResolver::Install();

  // Kept inactive until the end of Build, because the components added below refer to one another
  // and should not be activated half wired.
  auto* root = GameObject::CreateInactive("PaintingActivity");
  // The world is laid out in screen pixels (one unit each) for a 768-pixel-high screen.
  auto* art = root->AddComponent<SceneArt>("[PaintingScene]", 1.0f);
  auto* brushes = root->AddComponent<PaintingBrushes>();
  auto* machine = root->AddComponent<Engine::SceneStateMachine>();
  machine->ActivateInitialState = false;
  auto* logic = root->AddComponent<PaintingLogic>();
  logic->m_music = Engine::AssetKey::FromAddress("Audio/music_painting");
  logic->lineConfig().spacing = 4;

  // Each state is a child of the inactive root, so adding its component here does not activate it;
  // that has to wait for the root.
  auto state = [&](const char* name) {
    auto* go = GameObject::Create(name, root->GetTransform());
    go->AddComponent<Engine::SceneState>();
    return go;
  };
  GameObject* introObject = state("Intro");
  GameObject* drawObject = state("Draw");
  GameObject* bucketObject = state("Bucket");
  GameObject* stickerObject = state("Stickers");
  GameObject* captureObject = state("Capture");
  logic->m_introState = introObject;
  logic->m_drawState = drawObject;
  logic->m_bucketState = bucketObject;
  logic->m_stickerState = stickerObject;
  logic->m_captureState = captureObject;
  auto* intro = introObject->AddComponent<PaintingStateIntro>();
  intro->m_voInstructions = Engine::AssetKey::FromAddress("Audio/vo_paint_instructions");
  auto* draw = drawObject->AddComponent<PaintingStateDraw>();
  draw->SetPaintingLogic(logic);
  auto* bucket = bucketObject->AddComponent<PaintingStateBucket>();
  bucket->SetPaintingLogic(logic);
  auto* stickers = stickerObject->AddComponent<PaintingStateStickers>();
  stickers->SetPaintingLogic(logic);
  auto* capture = captureObject->AddComponent<PaintingStateCapture>();
  capture->m_paintingLogic = logic;

  // A separate object, not a child of the root. It sits at z 0, in front of the card at z 4 and
  // the clouds at z 5, and centred on the card, so both follow kPageCentre when it changes.
  auto* canvases = GameObject::Create("Canvases");
  canvases->GetTransform()->SetPosition({kPageCentre.x, kPageCentre.y, 0});
  logic->m_canvasContainer = canvases->GetTransform();

  BuildBackdrop(*art);

  // The world scales with the screen's height, like the UI (with its width on a narrower screen).
  const Kit::ScreenSetup view{.background = kSky,
                              .cameraName = "Camera Default",
                              .orthographicSize = 384,
                              .worldTaps = true,
                              .cameraActive = false,
                              .canvasName = "UI",
                              .canvasOrder = 10};
  const Kit::Screen screen = Kit::SetUpScreen(view);
  // A copy of the first view, so the two cameras differ just in name and size. At 0.8 of the
  // half-height the view shows 614.4 units instead of 768, a magnification of 1.25. Its centre is
  // moved 100 right and 40 down from the page's centre.
  Kit::ScreenSetup zoomedView = view;
  zoomedView.cameraName = "Camera Zoomed";
  zoomedView.orthographicSize = 384 * 0.8f;
  Engine::Camera* cameraZoomed = Kit::AddCamera(zoomedView);
  cameraZoomed->GetTransform()->SetPosition({kPageCentre.x + 100, kPageCentre.y - 40, -10});
  for (Engine::Camera* camera : {screen.camera, cameraZoomed})
    camera->GetGameObject()->AddComponent<FernHall::Games::Painting::PaintingScreenCameraController>();
  // On a screen narrower than the layout the views grow taller, and the UI keeps to a band of its height.
  auto* fitter = root->AddComponent<PaintingViewFitter>();
  // The fitter receives the half-heights of the unwidened layout, 384 and 307.2. A change to
  // either camera's size has to reach it as well, which is why both are read from the setups.
  fitter->AddCamera(screen.camera, view.orthographicSize);
  fitter->AddCamera(cameraZoomed, zoomedView.orthographicSize);
  logic->m_cameraDefault = screen.camera->GetGameObject();
  logic->m_cameraZoomed = cameraZoomed->GetGameObject();

  // Inactive while it is configured, and playOnAwake is off too, so activating the object does not
  // by itself start a burst. At z -1 it lies in front of the canvases at z 0.
  auto* sparkleObject = GameObject::CreateInactive("Brush Sparkles");
  sparkleObject->GetTransform()->SetPosition({0, 0, -1});
  auto* sparkles = sparkleObject->AddComponent<Engine::ParticleSystem>();
  auto& s = sparkles->Settings();
  s.playOnAwake = false;
  // Sparks burst upwards and outwards from just above the fingertip, over the page.
  s.startLifetime = {0.35f, 0.7f};
  s.startSpeed = {120, 240};
  s.startSize = {12, 24};
  s.startRotation = {0, 360};
  // With lifetimes of up to 0.7 seconds, 50 sparks a second means about 35 alive at once at the
  // most. Raising the rate or the lifetime multiplies that number.
  s.rateOverTime = 50;
  s.shape = Engine::ParticleShape::Cone;
  s.angle = 60;
  s.radius = 10;
  s.sizeAtEnd = 0.2f;
  s.colorAtEnd = {1, 1, 1, 0};
  // In world space, sparks already emitted stay on their own course when the emitter moves on with
  // the finger, which leaves a trail.
  s.simulationSpace = Engine::ParticleSimulationSpace::World;
  auto* sparkleRenderer = sparkleObject->AddComponent<Engine::ParticleSystemRenderer>();
  sparkleRenderer->SetSprite(art->Get(UiArt("spark")));
  sparkleRenderer->SetSortingOrder(100);  // above every canvas's layers

  logic->m_uiController = screen.canvas;
  Engine::RectTransform* band = Kit::Ui(art, screen.ui).Add({.name = "Layout"});
  // Twice the half-height is the full layout height, 768, so the UI band and the default camera's
  // view stay in step.
  PaintingViewFitter::Band(*band, 2 * view.orthographicSize);
  BuildPaintingUI({brushes, logic, intro, draw, bucket, capture, sparkles, stickers},
                  Kit::Ui(art, band->GetTransform()));

  // The root goes first, so the activity is complete before a camera draws it. The zoomed camera
  // was set up inactive like the default one and stays so here; the logic holds both objects.
  root->SetActive(true);
  screen.camera->GetGameObject()->SetActive(true);
}

}  // namespace

// The first builder to take the name keeps it: calling this after another builder has registered
// kName changes nothing.
void PaintingScene::Register() {
  if (!Engine::SceneManager::HasScene(kName))
    Engine::SceneManager::RegisterScene(kName, &Build, ArtPreload::For([] {
                                          return std::vector<std::string>{"painting-ui", "stickers"};
                                        }));
}

}  // namespace MFN::Scenes
