/*
 * Builds the rescue map scene in code: a movable map with one alert per character, the controls
 * and panels laid over it, and the state machine that runs them. Build creates the pieces from the
 * map upwards and collects plain pointers to them in MapParts, which BuildStates and WireManager
 * then read to connect the states and the manager. Lists with an entry per character are filled in
 * the order of the character enum, so one index means the same friend in the alerts, bar buttons,
 * pictures, headlines, voices and videos. The manager's object stays inactive until everything is
 * wired, and waking it is the last step. Button handlers hold Ref handles and test them before
 * use.
 */
#include "game/scenes/map_scene.h"

#include <array>
#include <map>
#include <memory>

#include "audio/voice_captions.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/language.h"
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
#include "game/scenes/detail/scene_kit.h"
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
using Kit::Ui;

constexpr Color kGrass{0.59f, 0.84f, 0.47f, 1};
constexpr Color kInk{0.20f, 0.16f, 0.35f, 1};
constexpr Vector2 kMapSize{24, 16};  // world units (map.png is 2400 x 1600)
// The view is therefore 11 world units high against the map's 16, which leaves 2.5 units to travel
// above and below the centre at this size.
constexpr float kOrthoSize = 5.5f;   // half the view height, world units

// Where each character's alert sits on the map, world units from its centre.
constexpr std::array<Vector2, Globals::kCharacterCount> kAlertPlaces{
    {{-7.2f, 3.2f}, {-1.6f, 1.6f}, {4.2f, 3.6f}, {7.0f, 2.4f}, {-7.0f, -1.8f}, {1.6f, -2.4f}, {8.2f, -2.6f}}};
// (Kept far enough from the map's edges that every alert sits clear of the
// arrows, the home button and the alert bar on every screen from 4:3 to
// 19.5:9, both with the map at its start and centred on the alert as far as
// the bounds allow.)

std::string Character(int i) { return Globals::Name(static_cast<CH>(i)); }
// A character's name as the child reads it: "Colonel Wemby".
std::string Spoken(int i) { return Globals::DisplayName(static_cast<CH>(i)); }

// The scene's art, plus the texture its video player writes into.
class MapArt : public SceneArt {
 public:
  MapArt() : SceneArt("[MapScene]") {}
  // A texture the video player writes into, shown by an image.
  Engine::Sprite* VideoScreen(int width, int height) {
    // Meant to run once per scene: a second call replaces both members, and the sprite pointer
    // handed out by the first would then dangle.
    m_video = std::make_shared<Engine::Texture2D>(width, height);
    // The screen shows this dark blue until a video frame is written over it.
    m_video->Fill({20, 20, 40, 255});
    m_videoSprite = Engine::Sprite::Create(m_video, {0, 0, float(width), float(height)}, {0.5f, 0.5f});
    return m_videoSprite.get();
  }
  // Null until VideoScreen has run, so the panel must create its screen picture before it asks for
  // the texture.
  Engine::Texture2D* VideoTexture() const { return m_video.get(); }

 private:
  std::shared_ptr<Engine::Texture2D> m_video;
  // Declared after the texture, so it is destroyed first and never outlives the picture it shows.
  std::unique_ptr<Engine::Sprite> m_videoSprite;
};

// The arrow buttons' binding: holding one steps the map, letting go stops it.
class MapArrowButton : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
 public:
  Ref<ArrowBtns> arrows;
  Ref<Map::MapMover> mover;
  // Index into the places table of BuildArrows: 0 left, 1 right, 2 up, 3 down.
  int direction = 0;
  void OnPointerDown(Engine::PointerEventData&) override {
    // Pressing goes through ArrowBtns, while letting go speaks to the mover directly; both handles
    // are needed for a press to start and end properly.
    if (auto* a = arrows.Get()) a->UE_MoveMap(direction);
  }
  void OnPointerUp(Engine::PointerEventData&) override {
    if (auto* m = mover.Get()) m->StopManuallMovement();
  }
};

// The map's pictures keep their aspect and take touches unless told otherwise.
Kit::Picture Art(const std::string& file, Color tint = Color::white()) {
  return {.art = file, .tint = tint, .touch = true, .keepAspect = true};
}
// For pictures that are just looked at: touch is left at its default instead of being switched on
// as in Art.
Kit::Picture Decoration(const std::string& file) { return {.art = file, .keepAspect = true}; }
// A plain tinted area without art. It takes touches even when its tint is fully transparent, which
// the video panel's modal layer relies on.
Kit::Picture Shade(Color tint) { return {.tint = tint, .touch = true}; }
Kit::Words Ink(const std::string& text, float size, Color colour = Color::white()) { return {text, size, colour}; }

// The alerts on the map, all placed inactive; each holds every character's open and completed icon.
std::vector<Ref<Map::RescueAlert>> BuildAlerts(SceneArt& art, Transform* map) {
  // The position in this list is the character's number, and WireManager hands the list to the
  // manager in the same order.
  std::vector<Ref<Map::RescueAlert>> alerts;
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    // Inactive while it is built, so its character, icons and sounds are filled in before the
    // alert can wake.
    GameObject* go = GameObject::CreateInactive("Alert_" + Character(c), map);
    go->GetTransform()->SetLocalPosition({kAlertPlaces[c].x, kAlertPlaces[c].y, -0.1f});
    // The tap target, in world units: 1.2 is 120 pixels of the map picture. Taps on colliders
    // depend on worldTaps, which Build switches on for the screen.
    go->AddComponent<Engine::BoxCollider2D>()->SetSize({1.2f, 1.2f});
    auto* alert = go->AddComponent<Map::RescueAlert>();
    alert->_character = static_cast<CH>(c);
    // With seven characters an alert gets 14 icons, an open and a completed one for each. Both
    // lists grow by one per round, so index k is character k in either of them.
    for (int k = 0; k < Globals::kCharacterCount; ++k) {
      for (bool done : {false, true}) {
        GameObject* icon =
            GameObject::CreateInactive((done ? "Complete_" : "Open_") + Character(k), go->GetTransform());
        auto* sr = icon->AddComponent<Engine::SpriteRenderer>();
        // For Tansy this loads "Map/alert_Tansy" for the open icon and "Map/complete_Tansy" for
        // the completed one.
        sr->SetSprite(art.Get("Map/" + std::string(done ? "complete_" : "alert_") + Character(k)));
        // Above the map's own sprite, whose sorting order is left at its default.
        sr->SetSortingOrder(10);
        (done ? alert->_characterCompletes : alert->_characterAlerts).emplace_back(icon);
      }
    }
    alert->_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
    alert->_sfxShow = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
    alert->_sfxComplete = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
    alert->_voComplete = Engine::AssetKey::FromAddress("Audio/vo_rescued");
    alerts.emplace_back(alert);
  }
  return alerts;
}

// One look of an alert bar button: a tinted ring with the character's face.
struct BarLook {
  const char* name;
  Color ring, face;
  // Width and height of the face inside the 104 wide ring; the three looks differ here too, so a
  // pressed face shrinks from 88 to 78.
  float faceSize;
  // Pointer to the member of the bar button that receives this look, which lets one loop fill
  // three differently named fields.
  Ref<GameObject> Map::RescueAlertButtonBarBtn::*slot;
};
// The off face is both greyed and partly see-through, so a friend without a lit button looks faded
// and not just uncoloured.
constexpr Color kOffRing{0.75f, 0.75f, 0.78f, 1}, kOffFace{0.55f, 0.55f, 0.6f, 0.55f};
constexpr Color kOnRing{1.0f, 0.82f, 0.2f, 1}, kPressedRing{0.95f, 0.5f, 0.15f, 1};
const BarLook kBarLooks[] = {{"Off", kOffRing, kOffFace, 84, &Map::RescueAlertButtonBarBtn::_btnOff},
                             {"On", kOnRing, Color::white(), 88, &Map::RescueAlertButtonBarBtn::_btnOn},
                             {"Pressed", kPressedRing, Color::white(), 78, &Map::RescueAlertButtonBarBtn::_btnPressed}};

// Builds the strip at the bottom with a button per character. The buttons are children of the
// strip, so they follow it when UiFitWidth adjusts it.
Map::RescueAlertButtonBar* BuildAlertBar(const Ui& ui) {
  Engine::Image* strip = ui.AddPicture({.name = "AlertBar", .pos = {0, 62}, .size = {900, 124}, .anchor = {0.5f, 0}},
                                       {.tint = Color{1, 1, 1, 0.8f}, .keepAspect = true});
  strip->GetGameObject()->AddComponent<Map::UiFitWidth>();  // whole on a narrow screen too
  auto* bar = strip->GetGameObject()->AddComponent<Map::RescueAlertButtonBar>();
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    // Character 3 is the middle of seven, so x runs from -372 to 372 in steps of 124. Buttons 104
    // wide leave gaps of 20 and stay inside the 900 wide strip. Another number of characters would
    // need a new middle and a new step.
    Engine::RectTransform* rt =
        ui.In(strip->GetTransform())
            .Add({.name = "BarBtn_" + Character(c), .pos = {(c - 3) * 124.0f, 0}, .size = {104, 104}});
    auto* btn = rt->GetGameObject()->AddComponent<Map::RescueAlertButtonBarBtn>();
    btn->_character = static_cast<CH>(c);
    btn->_sfx = Engine::AssetKey::FromAddress("Audio/sfx_tap");
    // The three looks lie on top of each other at the same size and all start inactive; the button
    // component gets a handle to each one to switch between them.
    for (const BarLook& look : kBarLooks) {
      Engine::Image* ring =
          ui.In(rt).AddPicture({.name = look.name, .size = {104, 104}, .active = false}, Art("Map/round", look.ring));
      ui.In(ring->GetTransform())
          .AddPicture({.name = "Face", .size = {look.faceSize, look.faceSize}},
                      {.art = "Map/portrait_" + Character(c), .tint = look.face, .keepAspect = true});
      // Stores the ring through the look's member pointer; the face is a child of the ring, so it
      // shows and hides with it.
      btn->*look.slot = ring->GetGameObject();
    }
    bar->_characterAlertBtns.emplace_back(btn);
  }
  return bar;
}

// Builds the four arrows under a holder that fills the screen. The holder is a bare rectangle
// without a picture. The mover must already exist, because each arrow's binding keeps a handle to
// it.
ArrowBtns* BuildArrows(const Ui& ui, Map::MapMover* mover) {
  Engine::RectTransform* holder = ui.Add({.name = "ArrowBtns", .fill = true});
  auto* arrows = holder->GetGameObject()->AddComponent<ArrowBtns>();
  struct Place {
    const char* name;
    Vector2 anchor, pos;
    float angle;
  };
  // The row number is the direction passed to UE_MoveMap, so reordering the rows changes which way
  // the arrows move the map. The arrow picture points right, and the angle turns it
  // counterclockwise: 90 for up, 180 for left, 270 for down. The down arrow sits at 190 to stay
  // clear of the alert bar, which is placed at 62 and is 124 tall.
  const Place places[] = {{"ArrowLeft", {0, 0.5f}, {64, 30}, 180},
                          {"ArrowRight", {1, 0.5f}, {-64, 30}, 0},
                          {"ArrowUp", {0.5f, 1}, {0, -64}, 90},
                          {"ArrowDown", {0.5f, 0}, {0, 190}, 270}};
  for (int d = 0; d < 4; ++d) {
    Engine::Image* arrow = ui.In(holder).AddPicture(
        {.name = places[d].name, .pos = places[d].pos, .size = {96, 96}, .anchor = places[d].anchor}, Art("Map/arrow"));
    arrow->GetTransform()->SetLocalEulerAngles({0, 0, places[d].angle});
    auto* binding = arrow->GetGameObject()->AddComponent<MapArrowButton>();
    binding->arrows = arrows;
    binding->mover = mover;
    binding->direction = d;
    arrows->_btns.emplace_back(arrow->GetGameObject());
  }
  return arrows;
}

// Builds the news panel parked above the top edge. Its starting height must agree with
// _positionOffScreen below, or the panel would jump when it first slides in.
Map::UiNewsPopup* BuildNews(const Ui& ui) {
  Engine::Image* panel =
      ui.AddPicture({.name = "NewsPopup", .pos = {0, 200}, .size = {760, 150}, .anchor = {0.5f, 1}, .pivot = {0.5f, 1}},
                    Art("Map/news_panel"));
  panel->GetGameObject()->AddComponent<Map::UiFitWidth>();
  const Ui in = ui.In(panel->GetTransform());
  // N_ only marks the text for the translators and returns it unchanged; the strings given to the
  // popup further down go through Tr instead.
  in.AddLabel({.name = "Badge", .pos = {110, 0}, .size = {170, 60}, .anchor = {0, 0.5f}}, Ink(Engine::N_("NEWS"), 40));
  Engine::Text* headline = in.AddLabel({.name = "Headline", .pos = {95, 18}, .size = {520, 50}},
                                       Ink(Engine::N_("Calling all helpers!"), 38));
  // Room for a caption of two lines.
  Engine::Text* caption = in.AddLabel({.name = "Line", .pos = {95, -36}, .size = {540, 66}},
                                      Ink(Engine::N_("A friend on the map needs you."), 25, Color{0.9f, 0.95f, 1, 1}));
  auto* news = panel->GetGameObject()->AddComponent<Map::UiNewsPopup>();
  // The captions say what the broadcast's voice says about each friend.
  const auto captions = FernHall::Audio::VoiceCaptions::Load();
  news->_headline = headline;
  news->_caption = caption;
  // Tr looks the words up while the scene is being built, so these strings are in the language in
  // use at that moment.
  news->_introHeadline = Engine::Tr("Calling all helpers!");
  news->_introCaption = Engine::Tr("Friends all over town need you.");
  // Headline and caption are pushed together, one pair per character, so both lists share an
  // index. The headline uses the spoken name, as in "Colonel Wemby needs help!", while the caption
  // is looked up by the internal name that also forms the voice's address.
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    // TRANSLATORS: the news headline; {name} is a friend's name.
    news->_headlines.push_back(Engine::Fill(Engine::Tr("{name} needs help!"), {{"name", Spoken(c)}}));
    news->_captions.push_back(captions.Get("vo_news_" + Character(c), Engine::Tr("A friend on the map needs you.")));
  }
  // Heights are measured from the top of the screen to the panel's top edge: -16 is just below it,
  // and 200 puts a panel 150 tall 50 units out of sight.
  news->_positionOnScreen = -16;
  news->_positionOffScreen = 200;
  news->_animateInTime = MapScene::kNewsIn;
  news->_animateOutTime = MapScene::kNewsOut;
  news->_delayAfterVoCompletes = MapScene::kNewsPause;
  news->_sfx = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  return news;
}

// Builds the window that offers a friend's picture to paint. The dimmed full-screen layer takes
// touches, so the controls beneath cannot be pressed while it is open. WindowPanel and
// UiRescuePopup sit on that same layer as two separate components.
Map::UiRescuePopup* BuildRescuePopup(const Ui& ui) {
  Engine::Image* dim = ui.AddPicture({.name = "RescuePopup", .fill = true}, Shade(Color{0.1f, 0.1f, 0.2f, 0.45f}));
  auto* window = dim->GetGameObject()->AddComponent<Engine::WindowPanel>();
  auto* popup = dim->GetGameObject()->AddComponent<Map::UiRescuePopup>();
  Engine::Image* tablet =
      ui.In(dim->GetTransform()).AddPicture({.name = "Tablet", .pos = {0, 10}, .size = {600, 440}}, Art("Map/tablet"));
  const Ui in = ui.In(tablet->GetTransform());
  // The portraits share one place and the outlines another, all inactive. Two of a kind switched
  // on together would cover each other.
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    Engine::Image* who =
        in.AddPicture({.name = "Character_" + Character(c), .pos = {-150, 40}, .size = {210, 210}, .active = false},
                      Decoration("Map/portrait_" + Character(c)));
    ui.In(who->GetTransform())
        .AddLabel({.name = "Name", .pos = {0, -22}, .size = {260, 40}, .anchor = {0.5f, 0}}, Ink(Spoken(c), 32, kInk));
    popup->_characters.emplace_back(who->GetGameObject());
    Engine::Image* lineart =
        in.AddPicture({.name = "Lineart_" + Character(c), .pos = {130, 40}, .size = {270, 203}, .active = false},
                      Decoration("Map/Outlines/" + Character(c) + "-Outline"));
    popup->_lineartPreviews.emplace_back(lineart->GetGameObject());
  }
  Engine::Button* paint =
      in.AddButton({.name = "PaintButton", .pos = {0, -150}, .size = {260, 90}}, {.art = "Map/button", .touch = true});
  ui.In(paint->GetTransform())
      .AddLabel({.name = "Label", .pos = {0, 4}, .size = {240, 70}}, Ink(Engine::N_("Paint!"), 48));
  // The handlers capture handles and not raw pointers, so a click that arrives after the popup is
  // gone does nothing.
  Ref<Map::UiRescuePopup> ref(popup);
  paint->onClick.Subscribe([ref] {
    if (ref) ref->UE_PaintCharacter();
  });
  Ref<Engine::WindowPanel> windowRef(window);
  in.AddButton({.name = "CloseButton", .pos = {-20, -20}, .size = {80, 80}, .anchor = {1, 1}, .back = true},
               Art("Map/close"))
      ->onClick.Subscribe([ref, windowRef] {
        // Closing takes two calls, since the window and the popup are separate components: the
        // window is turned off first, then the popup is told to hide.
        if (windowRef) windowRef->TurnOff();
        if (ref) ref->Hide();
      });
  popup->_tablet = tablet->GetGameObject();
  popup->_tabletTransitionScale = 1.25f;
  popup->_tabletTransitionType = Engine::Ease::InBack;
  popup->_sfxShow = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
  popup->_sfxHide = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  // The layer is created active, unlike the video panel, so it has to be closed here or it would
  // cover the map from the start. The immediate form skips any closing animation.
  window->TurnOffImmediate();
  return popup;
}

// Builds the panel that plays a friend's video. The whole of it starts inactive, with the tablet
// parked above the screen.
Map::UIVideoPlayer* BuildVideoPanel(const Ui& ui, MapArt& art) {
  Engine::RectTransform* root = ui.Add({.name = "VideoPlayer", .fill = true, .active = false});
  auto* video = root->GetGameObject()->AddComponent<Map::UIVideoPlayer>();
  // Invisible but touchable over the full screen, so nothing behind the panel can be pressed. It
  // is added before the tablet and so lies under it, leaving the close button within reach.
  video->_modal = ui.In(root).AddPicture({.name = "Modal", .fill = true}, Shade(Color{0, 0, 0, 0}));
  // The 990 here is the same value as _positionOffScreen; keep the two equal so the slide begins
  // where the tablet already is.
  Engine::Image* panel = ui.In(root).AddPicture({.name = "Panel", .pos = {0, 990}, .size = {600, 380}},
                                                {.art = "Map/tablet", .touch = true});
  // 528 by 297 is the 640 by 360 texture scaled by 0.825, so the video fills its frame without
  // bars. This call also creates the texture that the player is given next.
  ui.In(panel->GetTransform())
      .AddPicture({.name = "Screen", .size = {528, 297}}, {.keepAspect = true, .sprite = art.VideoScreen(640, 360)});
  auto* player = panel->GetGameObject()->AddComponent<Engine::VideoPlayer>();
  player->SetTargetTexture(art.VideoTexture());
  Ref<Map::UIVideoPlayer> ref(video);
  ui.In(panel->GetTransform())
      .AddButton({.name = "CloseVideoButton", .pos = {-16, -16}, .size = {72, 72}, .anchor = {1, 1}, .back = true},
                 Art("Map/close"))
      ->onClick.Subscribe([ref] {
        if (ref) ref->UE_CloseVideo();
      });
  video->_panel = panel->GetRectTransform();
  video->_positionOnScreen = 0;
  video->_positionOffScreen = 990;
  video->_animateInTime = 0.6f;
  video->_animateOutTime = 0.4f;
  video->_videoPlayer = player;
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    // Picture and sound are separate: the video file is opened by path from the content folder,
    // its sound is an asset address, and the two lists must stay in step by index.
    video->_videos.push_back(
        {Engine::Application::ContentPath() + "/map/videos/" + Character(c) + ".webm", Character(c)});
    video->_videoSounds.push_back(Engine::AssetKey::FromAddress("Audio/sfx_video_" + Character(c)));
  }
  video->_sfx = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  return video;
}

// What the map scene's states and its manager are wired to.
struct MapParts {
  // Plain pointers that own nothing. The mover has to be set before BuildMap and BuildOverlay run,
  // because both use it; they fill in the rest.
  Map::MapMover* mover = nullptr;
  std::vector<Ref<Map::RescueAlert>> alerts;
  Map::RescueAlertButtonBar* bar = nullptr;
  ArrowBtns* arrows = nullptr;
  Engine::Button* home = nullptr;
  GameObject* trophy = nullptr;
  Map::UiNewsPopup* news = nullptr;
  Map::UiRescuePopup* popup = nullptr;
  Map::UIVideoPlayer* video = nullptr;
};

// The map: its root moves; the alerts and their icons ride on it. The
// mover's bounds keep the view on the map, with a margin for the camera's
// drag; both follow the screen's shape (MapViewFitter).
void BuildMap(SceneArt& art, Engine::Camera* camera, MapParts& parts) {
  GameObject* map = GameObject::Create("Map");
  map->AddComponent<Engine::SpriteRenderer>()->SetSprite(art.Get("Map/map"));
  parts.alerts = BuildAlerts(art, map->GetTransform());

  GameObject* dragArea = GameObject::Create("DragArea");
  auto* dragBounds = dragArea->AddComponent<Engine::BoxCollider2D>();
  // Disabling must not be dropped: an enabled box over the map could catch the taps meant for the
  // alerts. The fitter and the drag controller still hold it for its bounds.
  dragBounds->SetEnabled(false);  // bounds only, not a tap target

  parts.mover->_map = map->GetTransform();
  // A step of 0.25 units every 0.03 seconds makes a held arrow travel about 8.3 units a second.
  parts.mover->_manualMoveDistance = MapScene::kStepDistance;
  parts.mover->_manualUpdateInterval = MapScene::kStepInterval;
  parts.mover->_autoMoveSpeed = MapScene::kGlideFactor;
  // There are two ways of moving about: the mover shifts the map object, while dragging shifts the
  // camera. The fitter is handed both, so that their limits can be set together.
  auto* drag = camera->GetGameObject()->AddComponent<Fernhall::CameraDragController>();
  drag->_camera = camera;
  drag->_boxColliderBounds = dragBounds;
  auto* fitter = map->AddComponent<Map::MapViewFitter>();
  fitter->_mover = parts.mover;
  fitter->_camera = camera;
  fitter->_dragArea = dragBounds;
  fitter->_drag = drag;
  fitter->_mapSize = kMapSize;
  fitter->_orthographicSize = kOrthoSize;
  fitter->_dragMargin = 0.75f;
  // Called once by hand after all its fields are set, so the bounds exist before the manager
  // wakes. Moving it above the assignments would fit the view with unset values.
  fitter->Fit();
}

// The controls and panels over the map, bottom to top.
void BuildOverlay(const Ui& ui, MapArt& art, MapParts& parts) {
  // Later elements lie over earlier ones, so the order of these calls is the layering: the bar and
  // arrows lowest, then the news, the rescue popup and the video on top.
  parts.bar = BuildAlertBar(ui);
  parts.arrows = BuildArrows(ui, parts.mover);
  parts.home = ui.AddButton({.name = "HomeButton", .pos = {64, -64}, .size = {96, 96}, .anchor = {0, 1}, .back = true},
                            Art("Map/home"));
  Engine::Image* trophy =
      ui.AddPicture({.name = "CompletedIcon", .pos = {-90, -90}, .size = {150, 150}, .anchor = {1, 1}, .active = false},
                    Decoration("Map/map_done"));
  // Two thirds of 150, so the trophy shows at 100 by 100.
  trophy->GetTransform()->SetLocalScale({0.6666667f, 0.6666667f, 1});
  parts.trophy = trophy->GetGameObject();
  parts.news = BuildNews(ui);
  parts.popup = BuildRescuePopup(ui);
  parts.video = BuildVideoPanel(ui, art);
}

// The states, in the machine's order (the intro's Next leads to the
// interactive state), and the manager that runs them.
void BuildStates(Map::MapManager* manager, const MapParts& parts) {
  GameObject* machineObject = GameObject::Create("MapStates");
  auto* machine = machineObject->AddComponent<Engine::SceneStateMachine>();
  // The machine must not start a state by itself: the manager gets the intro, interactive and
  // return states below, and the start is left to it.
  machine->ActivateInitialState = false;
  // Makes an inactive child with the SceneState marker. The state's own component is added and
  // filled in afterwards, while the object is still asleep.
  auto state = [&](const char* name) {
    GameObject* go = GameObject::CreateInactive(name, machineObject->GetTransform());
    go->AddComponent<Engine::SceneState>();
    return go;
  };
  // Creation order is the order of the machine's children, so a new state placed between these two
  // would become the intro's next one.
  GameObject* introObject = state("Intro");
  GameObject* interactiveObject = state("Interactive");
  GameObject* returnObject = state("ReturnFromPainting");
  GameObject* completedObject = state("Completed");

  auto* intro = introObject->AddComponent<Map::MapStateIntro>();
  intro->_panelNews = parts.news;
  // Two lines in the order of the list, the greeting first.
  intro->_introVO = {Engine::AssetKey::FromAddress("Audio/vo_news_hello"),
                     Engine::AssetKey::FromAddress("Audio/vo_news_first")};
  intro->_initialDelay = MapScene::kIntroDelay;

  auto* interactive = interactiveObject->AddComponent<Map::MapStateInteractive>();
  interactive->_mapManager = manager;
  interactive->_popupNews = parts.news;
  interactive->_popupRescue = parts.popup;
  interactive->_rescueAlertBar = parts.bar;
  interactive->_firstDelay = MapScene::kFirstDelay;
  interactive->_rescueDelay = MapScene::kRescueDelay;

  auto* back = returnObject->AddComponent<Map::MapStateReturnFromPainting>();
  back->_mapManager = manager;
  back->_videoPlayer = parts.video;
  // The return state has two ways on, back to the interactive map or to the completed state, and
  // so it needs both objects.
  back->_stateInteractive = interactiveObject;
  back->_stateCompleted = completedObject;
  back->_videoPanelDelay = MapScene::kVideoPanelDelay;
  back->_iconChangeDelay = MapScene::kIconChangeDelay;
  back->_changeStateDelay = MapScene::kChangeStateDelay;
  back->_rescueAlertBar = parts.bar;

  // Not handed to the manager: this state is entered from the return state, and it holds the
  // interactive state to lead back to.
  auto* completed = completedObject->AddComponent<Map::MapStateConpleted>();
  completed->_icon = parts.trophy;
  completed->_stateInteractive = interactiveObject;
  completed->_sfx = Engine::AssetKey::FromAddress("Audio/sfx_jingle");
  completed->_vo = Engine::AssetKey::FromAddress("Audio/vo_all_rescued");
  completed->_music = Engine::AssetKey::FromAddress("Audio/music_completion");

  manager->_stateMachine = machine;
  manager->_stateIntro = introObject;
  manager->_stateInteractive = interactiveObject;
  manager->_stateReturnFromPainting = returnObject;
}

// Gives the manager its handles. It runs after BuildOverlay, since it reads the bar's buttons and
// subscribes to the home button without checking for null.
void WireManager(Map::MapManager* manager, const MapParts& parts) {
  manager->MapMover = parts.mover;
  manager->ArrowBtns = parts.arrows;
  manager->_rescueAlerts = parts.alerts;
  // Copied in bar order, which is character order, so alerts, bar buttons and the voices below can
  // be matched by index.
  for (auto& btn : parts.bar->_characterAlertBtns) manager->_alertBtns.push_back(btn);
  manager->_musicMap = Engine::AssetKey::FromAddress("Audio/music_map");
  manager->_rescueVoIntro = Engine::AssetKey::FromAddress("Audio/vo_news_start");
  manager->_rescueVoOutro = Engine::AssetKey::FromAddress("Audio/vo_news_end");
  for (int c = 0; c < Globals::kCharacterCount; ++c)  // each friend's own news: who and what is wrong
    manager->_rescueVos.push_back(Engine::AssetKey::FromAddress("Audio/vo_news_" + Character(c)));
  // The same trophy object that the completed state holds, so both can show or hide it.
  manager->_iconCompleted = parts.trophy;
  Ref<Map::MapManager> managerRef(manager);
  parts.home->onClick.Subscribe([managerRef] {
    if (managerRef) managerRef->UE_Home();
  });
}

}  // namespace

// Puts the scene together in an order that matters: art and screen first, then the mover, the map,
// the overlay, the states and the wiring. Each step uses pointers made by the ones before it.
void MapScene::Build() {
  GameObject* root = GameObject::Create(kSceneName);
  AddLauncher(root);
  // A component of the scene's root, so the sprites and the video texture it holds last as long as
  // the root does.
  auto* art = root->AddComponent<MapArt>();
  const Kit::Screen screen =
      Kit::SetUpScreen({.background = kGrass, .orthographicSize = kOrthoSize, .worldTaps = true});
  // The manager object wakes last, so the map start reads everything below.
  GameObject* managerObject = GameObject::CreateInactive("MapManager");
  MapParts parts;
  // Added ahead of the manager because the map and the arrows need it first. Its object is
  // inactive, so it does not wake with its map still unset.
  parts.mover = managerObject->AddComponent<Map::MapMover>();
  BuildMap(*art, screen.camera, parts);
  BuildOverlay(Ui(art, screen.ui), *art, parts);
  auto* manager = managerObject->AddComponent<Map::MapManager>();
  BuildStates(manager, parts);
  WireManager(manager, parts);
  managerObject->GetTransform()->SetAsLastSibling();
  // Wakes the mover and the manager together, now that their fields are filled. Anything wired
  // after this line would come too late for their start.
  managerObject->SetActive(true);
}

// Tells the scene manager how to build the scene under its name and which art to load ahead;
// nothing is built until the scene is loaded.
void MapScene::Register() {
  Engine::SceneManager::RegisterScene(
      kSceneName, [](Engine::Scene&) { Build(); }, ArtPreload::For([] { return std::vector<std::string>{"map"}; }));
}

}  // namespace MFN::Scenes
