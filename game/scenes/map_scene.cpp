#include "game/scenes/map_scene.h"

#include <array>
#include <map>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/state_machine.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "game/map/map.h"
#include "game/scenes/detail/scene_art.h"
#include "game/scenes/shell_scenes.h"

namespace MFN::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using CH = Globals::CHARACTERS;

constexpr Color kGrass{0.59f, 0.84f, 0.47f, 1};
constexpr Color kInk{0.20f, 0.16f, 0.35f, 1};
constexpr float kPixelsPerUnit = 100;
constexpr Vector2 kMapSize{24, 16};  // world units (map.png is 2400 x 1600)
constexpr float kOrthoSize = 5.5f;    // half the view height, world units

// Where each character's alert sits on the map, world units from its centre.
constexpr std::array<Vector2, Globals::kCharacterCount> kAlertPlaces{{
    {-9.2f, 4.6f}, {-1.6f, 1.6f}, {5.4f, 4.8f}, {9.6f, 1.2f}, {-7.0f, -1.8f}, {1.6f, -3.2f}, {8.2f, -3.4f}}};
// (Kept clear of the map's bottom edge, so a centred alert never sits under the alert bar.)

std::string Character(int i) { return Globals::Name(static_cast<CH>(i)); }

// The scene's art, plus the texture its video player writes into.
class MapArt : public SceneArt {
 public:
  MapArt() : SceneArt("[MapScene]") {}
  // A texture the video player writes into, shown by an image.
  Engine::Sprite* VideoScreen(int width, int height) {
    m_video = std::make_shared<Engine::Texture2D>(width, height);
    m_video->Fill({20, 20, 40, 255});
    m_videoSprite = Engine::Sprite::Create(m_video, {0, 0, float(width), float(height)}, {0.5f, 0.5f});
    return m_videoSprite.get();
  }
  Engine::Texture2D* VideoTexture() const { return m_video.get(); }

 private:
  std::shared_ptr<Engine::Texture2D> m_video;
  std::unique_ptr<Engine::Sprite> m_videoSprite;
};

// The arrow buttons' binding: holding one steps the map, letting go stops it.
class MapArrowButton : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
 public:
  Ref<ArrowBtns> arrows;
  Ref<Map::MapMover> mover;
  int direction = 0;
  void OnPointerDown(Engine::PointerEventData&) override {
    if (auto* a = arrows.Get()) a->UE_MoveMap(direction);
  }
  void OnPointerUp(Engine::PointerEventData&) override {
    if (auto* m = mover.Get()) m->StopManuallMovement();
  }
};

struct Builder {
  MapArt* art = nullptr;
  Transform* ui = nullptr;

  Engine::RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos,
                                 Vector2 size, bool active = true) {
    GameObject* go = active ? GameObject::Create(name, parent) : GameObject::CreateInactive(name, parent);
    Engine::RectTransform* rt = Engine::EnsureRectTransform(go);
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
  }
  Engine::RectTransform* FullScreen(const std::string& name, Transform* parent, bool active = true) {
    Engine::RectTransform* rt = Element(name, parent, {0, 0}, {0, 0}, {0, 0}, active);
    rt->SetAnchorMax({1, 1});
    return rt;
  }
  Engine::Image* Picture(Engine::RectTransform* rt, const std::string& file, Color tint = Color::white(),
                         bool raycast = true) {
    auto* image = rt->GetGameObject()->AddComponent<Engine::Image>();
    if (!file.empty()) image->SetSprite(art->Get(file));
    image->SetColor(tint);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(raycast);
    return image;
  }
  Engine::Text* Label(Engine::RectTransform* rt, const std::string& text, float size, Color color) {
    auto* label = rt->GetGameObject()->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(Engine::TextAlignment::Center);
    label->SetRaycastTarget(false);
    return label;
  }
  Engine::Button* RoundButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, float size,
                              const std::string& file) {
    Engine::RectTransform* rt = Element(name, parent, anchor, pos, {size, size});
    Picture(rt, file);
    return rt->GetGameObject()->AddComponent<Engine::Button>();
  }
};

Engine::Camera* BuildCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<Engine::Camera>();
  camera->SetOrthographicSize(kOrthoSize);
  camera->SetBackgroundColor(kGrass);
  go->AddComponent<Engine::Physics2DRaycaster>();
  return camera;
}

// The alerts on the map, all placed inactive.
std::vector<Ref<Map::RescueAlert>> BuildAlerts(Builder& b, Transform* map) {
  std::vector<Ref<Map::RescueAlert>> alerts;
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    GameObject* go = GameObject::CreateInactive("Alert_" + Character(c), map);
    go->GetTransform()->SetLocalPosition({kAlertPlaces[c].x, kAlertPlaces[c].y, -0.1f});
    go->AddComponent<Engine::BoxCollider2D>()->SetSize({1.2f, 1.2f});
    auto* alert = go->AddComponent<Map::RescueAlert>();
    alert->_character = static_cast<CH>(c);
    for (int k = 0; k < Globals::kCharacterCount; ++k) {
      for (bool done : {false, true}) {
        GameObject* icon = GameObject::CreateInactive((done ? "Complete_" : "Open_") + Character(k), go->GetTransform());
        auto* sr = icon->AddComponent<Engine::SpriteRenderer>();
        sr->SetSprite(b.art->Get("map/" + std::string(done ? "complete_" : "alert_") + Character(k) + ".png"));
        sr->SetSortingOrder(10);
        (done ? alert->_characterCompletes : alert->_characterAlerts).emplace_back(icon);
      }
    }
    alert->_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
    alert->_sfxShow = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
    alert->_sfxComplete = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
    alert->_voComplete = Engine::AssetKey::FromAddress("Audio/vo_well_done");
    alerts.emplace_back(alert);
  }
  return alerts;
}

Map::RescueAlertButtonBar* BuildAlertBar(Builder& b) {
  Engine::RectTransform* strip = b.Element("AlertBar", b.ui, {0.5f, 0}, {0, 62}, {900, 124});
  b.Picture(strip, "", Color{1, 1, 1, 0.8f}, false);
  auto* bar = strip->GetGameObject()->AddComponent<Map::RescueAlertButtonBar>();
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    Engine::RectTransform* rt = b.Element("BarBtn_" + Character(c), strip->GetTransform(), {0.5f, 0.5f},
                                          {(c - 3) * 124.0f, 0}, {104, 104});
    auto* btn = rt->GetGameObject()->AddComponent<Map::RescueAlertButtonBarBtn>();
    btn->_character = static_cast<CH>(c);
    btn->_sfx = Engine::AssetKey::FromAddress("Audio/sfx_tap");
    struct Look {
      const char* name;
      Color ring, face;
      float faceSize;
    };
    const Look looks[] = {{"Off", {0.75f, 0.75f, 0.78f, 1}, {0.55f, 0.55f, 0.6f, 0.55f}, 84},
                          {"On", {1.0f, 0.82f, 0.2f, 1}, Color::white(), 88},
                          {"Pressed", {0.95f, 0.5f, 0.15f, 1}, Color::white(), 78}};
    for (const Look& look : looks) {
      Engine::RectTransform* l = b.Element(look.name, rt->GetTransform(), {0.5f, 0.5f}, {0, 0}, {104, 104}, false);
      b.Picture(l, "map/round.png", look.ring);
      b.Picture(b.Element("Face", l->GetTransform(), {0.5f, 0.5f}, {0, 0}, {look.faceSize, look.faceSize}),
                "map/portrait_" + Character(c) + ".png", look.face, false);
      Ref<GameObject>& slot = look.name[1] == 'f' ? btn->_btnOff : (look.name[0] == 'O' ? btn->_btnOn : btn->_btnPressed);
      slot = l->GetGameObject();
    }
    bar->_characterAlertBtns.emplace_back(btn);
  }
  return bar;
}

ArrowBtns* BuildArrows(Builder& b, Map::MapMover* mover) {
  GameObject* holder = b.FullScreen("ArrowBtns", b.ui)->GetGameObject();
  auto* arrows = holder->AddComponent<ArrowBtns>();
  struct Place {
    const char* name;
    Vector2 anchor, pos;
    float angle;
  };
  const Place places[] = {{"ArrowLeft", {0, 0.5f}, {64, 30}, 180},
                          {"ArrowRight", {1, 0.5f}, {-64, 30}, 0},
                          {"ArrowUp", {0.5f, 1}, {0, -64}, 90},
                          {"ArrowDown", {0.5f, 0}, {0, 190}, 270}};
  for (int d = 0; d < 4; ++d) {
    Engine::RectTransform* rt = b.Element(places[d].name, holder->GetTransform(), places[d].anchor, places[d].pos, {96, 96});
    b.Picture(rt, "map/arrow.png");
    rt->GetTransform()->SetLocalEulerAngles({0, 0, places[d].angle});
    auto* binding = rt->GetGameObject()->AddComponent<MapArrowButton>();
    binding->arrows = arrows;
    binding->mover = mover;
    binding->direction = d;
    arrows->_btns.emplace_back(rt->GetGameObject());
  }
  return arrows;
}

Map::UiNewsPopup* BuildNews(Builder& b) {
  Engine::RectTransform* panel = b.Element("NewsPopup", b.ui, {0.5f, 1}, {0, 200}, {760, 150});
  panel->SetPivot({0.5f, 1});
  b.Picture(panel, "map/news_panel.png");
  b.Label(b.Element("Badge", panel->GetTransform(), {0, 0.5f}, {110, 0}, {170, 60}), "NEWS", 40, Color::white());
  b.Label(b.Element("Headline", panel->GetTransform(), {0.5f, 0.5f}, {95, 18}, {520, 50}), "Calling all helpers!", 38,
          Color::white());
  b.Label(b.Element("Line", panel->GetTransform(), {0.5f, 0.5f}, {95, -30}, {520, 40}), "A friend on the map needs you.",
          28, Color{0.9f, 0.95f, 1, 1});
  auto* news = panel->GetGameObject()->AddComponent<Map::UiNewsPopup>();
  news->_positionOnScreen = -16;
  news->_positionOffScreen = 200;
  news->_animateInTime = MapScene::kNewsIn;
  news->_animateOutTime = MapScene::kNewsOut;
  news->_delayAfterVoCompletes = MapScene::kNewsPause;
  news->_sfx = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  return news;
}

Map::UiRescuePopup* BuildRescuePopup(Builder& b) {
  Engine::RectTransform* root = b.FullScreen("RescuePopup", b.ui);
  b.Picture(root, "", Color{0.1f, 0.1f, 0.2f, 0.45f})->SetPreserveAspect(false);
  auto* window = root->GetGameObject()->AddComponent<Engine::WindowPanel>();
  auto* popup = root->GetGameObject()->AddComponent<Map::UiRescuePopup>();
  Engine::RectTransform* tablet = b.Element("Tablet", root->GetTransform(), {0.5f, 0.5f}, {0, 10}, {600, 440});
  b.Picture(tablet, "map/tablet.png");
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    Engine::RectTransform* who = b.Element("Character_" + Character(c), tablet->GetTransform(), {0.5f, 0.5f},
                                           {-150, 40}, {210, 210}, false);
    b.Picture(who, "map/portrait_" + Character(c) + ".png", Color::white(), false);
    std::string name = Character(c);
    for (char& ch : name)
      if (ch == '_') ch = ' ';
    b.Label(b.Element("Name", who->GetTransform(), {0.5f, 0}, {0, -22}, {260, 40}), name, 32, kInk);
    popup->_characters.emplace_back(who->GetGameObject());
    Engine::RectTransform* art = b.Element("Lineart_" + Character(c), tablet->GetTransform(), {0.5f, 0.5f},
                                           {130, 40}, {270, 203}, false);
    b.Picture(art, "pages/characters/" + Character(c) + "/" + Character(c) + "-Outline.png", Color::white(), false);
    popup->_lineartPreviews.emplace_back(art->GetGameObject());
  }
  Engine::RectTransform* paint = b.Element("PaintButton", tablet->GetTransform(), {0.5f, 0.5f}, {0, -150}, {260, 90});
  b.Picture(paint, "map/button.png")->SetPreserveAspect(false);
  b.Label(b.Element("Label", paint->GetTransform(), {0.5f, 0.5f}, {0, 4}, {240, 70}), "Paint!", 48, Color::white());
  Ref<Map::UiRescuePopup> ref(popup);
  paint->GetGameObject()->AddComponent<Engine::Button>()->onClick.Subscribe([ref] {
    if (ref) ref->UE_PaintCharacter();
  });
  Ref<Engine::WindowPanel> windowRef(window);
  b.RoundButton("CloseButton", tablet->GetTransform(), {1, 1}, {-20, -20}, 80, "map/close.png")
      ->onClick.Subscribe([ref, windowRef] {
        if (windowRef) windowRef->TurnOff();
        if (ref) ref->Hide();
      });
  popup->_tablet = tablet->GetGameObject();
  popup->_tabletTransitionScale = 1.25f;
  popup->_tabletTransitionType = Engine::Ease::InBack;
  popup->_sfxShow = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
  popup->_sfxHide = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  window->TurnOffImmediate();
  return popup;
}

Map::UIVideoPlayer* BuildVideoPanel(Builder& b) {
  Engine::RectTransform* root = b.FullScreen("VideoPlayer", b.ui, false);
  auto* ui = root->GetGameObject()->AddComponent<Map::UIVideoPlayer>();
  Engine::RectTransform* modal = b.FullScreen("Modal", root->GetTransform());
  ui->_modal = b.Picture(modal, "", Color{0, 0, 0, 0});
  ui->_modal->SetPreserveAspect(false);
  Engine::RectTransform* panel = b.Element("Panel", root->GetTransform(), {0.5f, 0.5f}, {0, 990}, {600, 380});
  b.Picture(panel, "map/tablet.png")->SetPreserveAspect(false);
  Engine::RectTransform* screen = b.Element("Screen", panel->GetTransform(), {0.5f, 0.5f}, {0, 0}, {528, 297});
  auto* screenImage = b.Picture(screen, "", Color::white(), false);
  screenImage->SetSprite(b.art->VideoScreen(320, 180));
  auto* player = panel->GetGameObject()->AddComponent<Engine::VideoPlayer>();
  player->SetTargetTexture(b.art->VideoTexture());
  Ref<Map::UIVideoPlayer> ref(ui);
  b.RoundButton("CloseVideoButton", panel->GetTransform(), {1, 1}, {-16, -16}, 72, "map/close.png")
      ->onClick.Subscribe([ref] {
        if (ref) ref->UE_CloseVideo();
      });
  ui->_panel = panel;
  ui->_positionOnScreen = 0;
  ui->_positionOffScreen = 990;
  ui->_animateInTime = 0.6f;
  ui->_animateOutTime = 0.4f;
  ui->_videoPlayer = player;
  for (int c = 0; c < Globals::kCharacterCount; ++c)
    ui->_videos.push_back({Engine::Application::ContentPath() + "/map/videos/" + Character(c) + ".webm", Character(c)});
  ui->_sfx = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  return ui;
}

}  // namespace

void MapScene::Build() {
  GameObject* root = GameObject::Create(kSceneName);
  AddLauncher(root);
  auto* art = root->AddComponent<MapArt>();
  Engine::Camera* camera = BuildCamera();
  GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

  // The map: its root moves; the alerts and their icons ride on it.
  GameObject* map = GameObject::Create("Map");
  auto* ground = map->AddComponent<Engine::SpriteRenderer>();
  ground->SetSprite(art->Get("map/map.png"));
  auto alerts = [&] {
    Builder b{art, nullptr};
    return BuildAlerts(b, map->GetTransform());
  }();

  // Allowed map positions keep the view on the map, with a margin for the camera's drag.
  const float aspect = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
  constexpr float kDragMargin = 0.75f;
  const float spanX = std::max(0.0f, kMapSize.x / 2 - kOrthoSize * aspect - kDragMargin);
  const float spanY = std::max(0.0f, kMapSize.y / 2 - kOrthoSize - kDragMargin);
  GameObject* dragArea = GameObject::Create("DragArea");
  dragArea->AddComponent<Engine::BoxCollider2D>()->SetSize(
      {2 * (kOrthoSize * aspect + kDragMargin), 2 * (kOrthoSize + kDragMargin)});
  dragArea->GetComponent<Engine::BoxCollider2D>()->SetEnabled(false);  // bounds only, not a tap target

  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
  scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1024, 768};
  scaler->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<Engine::GraphicRaycaster>();
  Builder b{art, canvasObject->GetTransform()};

  GameObject* managerObject = GameObject::CreateInactive("MapManager");
  auto* mover = managerObject->AddComponent<Map::MapMover>();
  mover->_map = map->GetTransform();
  mover->_manualMoveDistance = kStepDistance;
  mover->_manualUpdateInterval = kStepInterval;
  mover->_autoMoveSpeed = kGlideFactor;
  mover->_bounds = {-spanX, spanX, -spanY, spanY};

  auto* drag = camera->GetGameObject()->AddComponent<Fernhall::CameraDragController>();
  drag->_camera = camera;
  drag->_boxColliderBounds = dragArea->GetComponent<Engine::BoxCollider2D>();

  Map::RescueAlertButtonBar* bar = BuildAlertBar(b);
  ArrowBtns* arrows = BuildArrows(b, mover);
  Engine::Button* home = b.RoundButton("HomeButton", b.ui, {0, 1}, {64, -64}, 96, "map/home.png");
  Engine::RectTransform* trophy = b.Element("CompletedIcon", b.ui, {1, 1}, {-90, -90}, {150, 150}, false);
  b.Picture(trophy, "map/map_done.png", Color::white(), false);
  trophy->GetTransform()->SetLocalScale({0.6666667f, 0.6666667f, 1});
  Map::UiNewsPopup* news = BuildNews(b);
  Map::UiRescuePopup* popup = BuildRescuePopup(b);
  Map::UIVideoPlayer* video = BuildVideoPanel(b);

  // The states, in the machine's order: the intro's Next leads to the interactive state.
  GameObject* machineObject = GameObject::Create("MapStates");
  auto* machine = machineObject->AddComponent<Engine::SceneStateMachine>();
  machine->ActivateInitialState = false;
  auto state = [&](const char* name) {
    GameObject* go = GameObject::CreateInactive(name, machineObject->GetTransform());
    go->AddComponent<Engine::SceneState>();
    return go;
  };
  GameObject* introObject = state("Intro");
  GameObject* interactiveObject = state("Interactive");
  GameObject* returnObject = state("ReturnFromPainting");
  GameObject* completedObject = state("Completed");

  auto* intro = introObject->AddComponent<Map::MapStateIntro>();
  intro->_panelNews = news;
  intro->_introVO = {Engine::AssetKey::FromAddress("Audio/vo_hello"), Engine::AssetKey::FromAddress("Audio/vo_count_1")};
  intro->_initialDelay = kIntroDelay;

  auto* manager = managerObject->AddComponent<Map::MapManager>();
  auto* interactive = interactiveObject->AddComponent<Map::MapStateInteractive>();
  interactive->_mapManager = manager;
  interactive->_popupNews = news;
  interactive->_popupRescue = popup;
  interactive->_rescueAlertBar = bar;
  interactive->_firstDelay = kFirstDelay;
  interactive->_rescueDelay = kRescueDelay;

  auto* back = returnObject->AddComponent<Map::MapStateReturnFromPainting>();
  back->_mapManager = manager;
  back->_videoPlayer = video;
  back->_stateInteractive = interactiveObject;
  back->_stateCompleted = completedObject;
  back->_videoPanelDelay = kVideoPanelDelay;
  back->_iconChangeDelay = kIconChangeDelay;
  back->_changeStateDelay = kChangeStateDelay;
  back->_rescueAlertBar = bar;

  auto* completed = completedObject->AddComponent<Map::MapStateConpleted>();
  completed->_icon = trophy->GetGameObject();
  completed->_stateInteractive = interactiveObject;
  completed->_sfx = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
  completed->_vo = Engine::AssetKey::FromAddress("Audio/vo_well_done");

  manager->MapMover = mover;
  manager->ArrowBtns = arrows;
  manager->_rescueAlerts = alerts;
  for (auto& btn : bar->_characterAlertBtns) manager->_alertBtns.push_back(btn);
  manager->_musicMap = Engine::AssetKey::FromAddress("Audio/music_a");
  manager->_rescueVoIntro = Engine::AssetKey::FromAddress("Audio/vo_count_1");
  manager->_rescueVoOutro = Engine::AssetKey::FromAddress("Audio/vo_count_2");
  for (int c = 0; c < Globals::kCharacterCount; ++c)
    manager->_rescueVos.push_back(Engine::AssetKey::FromAddress("Audio/vo_hello"));
  manager->_stateMachine = machine;
  manager->_stateIntro = introObject;
  manager->_stateInteractive = interactiveObject;
  manager->_stateReturnFromPainting = returnObject;
  manager->_iconCompleted = trophy->GetGameObject();
  Ref<Map::MapManager> managerRef(manager);
  home->onClick.Subscribe([managerRef] {
    if (managerRef) managerRef->UE_Home();
  });

  // Last: the map start reads everything above.
  managerObject->GetTransform()->SetAsLastSibling();
  managerObject->SetActive(true);
}

void MapScene::Register() {
  Engine::SceneManager::RegisterScene(kSceneName, [](Engine::Scene&) { Build(); });
}

}  // namespace MFN::Scenes
