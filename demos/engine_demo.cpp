/*
 * Builds a scene from generated textures and engine components, then reacts to clicks on one UI
 * button. The builder creates the controller first and fills in its references as the parts come
 * into being. A click goes from the button's event through a Ref to the controller, which updates
 * the counter, the button colour, the particles and the sprite's scale. The controller also owns
 * the sprites, which the renderers use through bare pointers.
 */
#include "demos/engine_demo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"  // renderers destroy their own material copy inline
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"EngineDemo"};

namespace Demos {

namespace {

using namespace Engine;
// Colours the demo shows; the end-to-end test looks for them on screen.
constexpr Color kButtonIdle{0.96f, 0.55f, 0.15f, 1};     // orange
constexpr Color kButtonClicked{0.20f, 0.70f, 0.35f, 1};  // green

// A round, soft-edged disc texture, generated so the demo needs no files.
std::shared_ptr<Texture2D> MakeDisc(int size, Color32 color) {
  auto tex = std::make_shared<Texture2D>(size, size);
  float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the pixel's centre to the disc's centre; the half pixel offset keeps the
      // disc symmetrical.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      // Alpha falls from 1 to 0 over the last pixel of the radius. For size 128, r is 64: pixel
      // (0, 64) has d of about 63.5, so a is about 0.5 and an opaque colour gets alpha 127.
      float a = std::clamp(r - d, 0.0f, 1.0f);
      Color32 c = color;
      c.a = static_cast<uint8_t>(std::lround(a * color.a));
      tex->Row(y)[x] = c;
    }
  tex->Apply();
  return tex;
}

// Owns the demo's generated sprites and reacts to the button.
class DemoController : public Component {
 public:
  // Renderers hold bare pointers to these sprites. Since each sprite is allocated separately, its
  // address stays the same when the vector grows, as it does after the logo has already been given
  // the first one.
  std::vector<std::unique_ptr<Sprite>> sprites;
  Ref<Text> counter;
  Ref<Image> buttonImage;
  Ref<ParticleSystem> burst;
  Ref<GameObject> logo;
  int clicks = 0;

  // Each part is tested on its own, so losing one does not stop the others from reacting.
  void OnClicked() {
    ++clicks;
    kLog.Info("Button clicked " + std::to_string(clicks));
    if (Text* t = counter.Get()) t->SetText("Taps: " + std::to_string(clicks));
    // Odd counts show the clicked colour and even ones the idle colour: the first click turns the
    // button green, the second turns it orange again.
    if (Image* i = buttonImage.Get()) i->SetColor(clicks % 2 ? kButtonClicked : kButtonIdle);
    if (ParticleSystem* p = burst.Get()) p->Emit(40);
    if (GameObject* g = logo.Get()) {
      // A quick second click can arrive while the sprite is still scaling. Cancelling and
      // resetting first makes every pulse start from scale 1 instead of a size caught midway.
      Tween::Cancel(g);
      g->GetTransform()->SetLocalScale(Vector3::one());
      Tween::Scale(g, Vector3::one() * 1.2f, 0.12f).SetEase(Ease::OutQuad).SetLoopPingPong(1);
    }
  }
};

// Both anchors are the same point, so the size is the element's own size and not a margin added to
// a stretched parent. Anchor {0.5, 1} with position {0, -60} places an element 60 units below the
// middle of its parent's top edge.
RectTransform* Element(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  RectTransform* rt = EnsureRectTransform(GameObject::Create(name, parent));
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

void Build(Scene&) {
  GameObject* root = GameObject::Create("Demo");
  auto* demo = root->AddComponent<DemoController>();

  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->GetTransform()->SetPosition({0, 0, -10});
  auto* cam = camObject->AddComponent<Camera>();
  // Half the visible height, so the view is 10 world units tall.
  cam->SetOrthographicSize(5);
  cam->SetBackgroundColor({0.16f, 0.22f, 0.36f, 1});
  camObject->AddComponent<Physics2DRaycaster>();

  // A sprite in the world, with a collider so it takes taps too.
  demo->sprites.push_back(Sprite::Create(MakeDisc(128, {250, 215, 90, 255}), Rect(0, 0, 128, 128), {0.5f, 0.5f}, 64));
  GameObject* logo = GameObject::Create("Logo");
  logo->GetTransform()->SetPosition({0, 1, 0});
  logo->AddComponent<SpriteRenderer>()->SetSprite(demo->sprites.back().get());
  // Matches the sprite's size: 128 pixels at 64 pixels per unit are 2 units each way.
  logo->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  demo->logo = logo;

  // Particles burst from the sprite on every click.
  demo->sprites.push_back(Sprite::Create(MakeDisc(16, {255, 255, 255, 255}), Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100));
  GameObject* fx = GameObject::Create("Burst");
  // Same x and y as the logo, but one unit nearer the camera at z -10.
  fx->GetTransform()->SetPosition({0, 1, -1});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ParticleSettings& s = ps->Settings();
  // Not playing on awake, not looping and a rate of zero leave the Emit call in OnClicked as the
  // source of particles.
  s.playOnAwake = false;
  s.looping = false;
  s.rateOverTime = 0;
  s.shape = ParticleShape::Circle;
  s.radius = 0.3f;
  s.startLifetime = {0.6f, 1.0f};
  s.startSpeed = {2, 4};
  s.startSize = {0.15f, 0.3f};
  s.startColor = MinMaxColor({1, 0.4f, 0.3f, 1}, {1, 0.9f, 0.3f, 1});
  s.gravityModifier = 0.3f;
  s.simulationSpace = ParticleSimulationSpace::World;
  auto* psr = fx->AddComponent<ParticleSystemRenderer>();
  psr->SetSprite(demo->sprites.back().get());
  psr->SetSortingOrder(5);
  demo->burst = ps;

  // The UI: a canvas over the screen, scaled from a 1024 x 768 layout.
  GameObject* canvasObject = GameObject::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1024, 768};
  // Gives width and height equal weight when the screen's shape differs from the layout's. A
  // screen of 2048 x 1536 is twice the layout both ways, so the UI is scaled by 2.
  scaler->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<GraphicRaycaster>();
  Transform* ui = canvas->GetTransform();

  RectTransform* title = Element("Counter", ui, {0.5f, 1}, {0, -60}, {600, 80});
  auto* counter = title->GetGameObject()->AddComponent<Text>();
  counter->SetText("Taps: 0");
  counter->SetFontSize(48);
  counter->SetAlignment(TextAlignment::Center);
  demo->counter = counter;

  RectTransform* button = Element("PlayButton", ui, {0.5f, 0}, {0, 140}, {320, 110});
  auto* image = button->GetGameObject()->AddComponent<Image>();
  image->SetColor(kButtonIdle);
  auto* b = button->GetGameObject()->AddComponent<Button>();
  // The handler keeps a Ref, so a click after the controller is destroyed does nothing.
  Ref<DemoController> controller(demo);
  b->onClick.Subscribe([controller] {
    if (controller) controller->OnClicked();
  });
  demo->buttonImage = image;
  RectTransform* label = Element("Label", button->GetTransform(), {0.5f, 0.5f}, {0, 0}, {300, 90});
  auto* text = label->GetGameObject()->AddComponent<Text>();
  text->SetText("Tap me");
  text->SetFontSize(40);
  text->SetAlignment(TextAlignment::Center);
  text->SetColor({0.1f, 0.1f, 0.15f, 1});

  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}
}  // namespace

void EngineDemo::Register() {
  // The check makes repeated calls harmless, as the name is registered only if it is still free.
  if (!SceneManager::HasScene(kName)) SceneManager::RegisterScene(kName, Build);
}

}  // namespace Demos
