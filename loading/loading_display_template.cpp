/*
 * Builds the loading display's object tree in code and registers the builder under a name, so the
 * display can be instantiated without an asset file. Build puts the canvas, the sprite owner and
 * the LoadingDisplay on the root, adds the visible parts beneath it and stores each in the
 * display's references as it goes. BuildAnimator comes last and makes the clips whose end events
 * call back into the display. Those events drive the LoadingManager's state, so clip lengths and
 * event times affect when a scene may change, not only how it looks.
 */
#include "loading/loading_display_template.h"

#include "engine/core/object_templates.h"
#include "engine/fx/animator.h"
#include "engine/ui/ui.h"
#include "loading/detail/display_art.h"
#include "loading/loading_display.h"
#include "loading/loading_wheel.h"

namespace Fernhall::Loading {

namespace {

using Engine::Color;
using Engine::Vector2;

constexpr Color kBackground{0.45f, 0.75f, 0.95f, 1};  // a soft sky blue
constexpr Color kBarFrame{0.16f, 0.30f, 0.52f, 1};
constexpr Color kBarFill{1.0f, 0.78f, 0.20f, 1};      // sunny yellow
constexpr Color kText{1, 1, 1, 1};

// Both anchors sit at the parent's centre, so `pos` is an offset from that centre and `size` is
// the element's own size, whatever the parent measures.
Engine::RectTransform* Element(const char* name, Engine::Transform* parent, Vector2 pos, Vector2 size) {
  Engine::RectTransform* rt = Engine::EnsureRectTransform(Engine::GameObject::Create(name, parent));
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

// The whole display fades through its canvas group.
Engine::AnimationTrack GroupAlpha(std::vector<Engine::Keyframe> keys) {
  Engine::AnimationTrack track;
  track.apply = [](Engine::GameObject& g, float v) {
    if (auto* group = g.GetComponent<Engine::CanvasGroup>()) group->SetAlpha(v);
  };
  track.keys = std::move(keys);
  return track;
}

void BuildAnimator(Engine::GameObject* root, LoadingDisplay* display) {
  auto* animator = root->AddComponent<Engine::Animator>();
  // The clips hold this weak reference rather than a plain pointer, so an event that fires after
  // the display is gone does nothing.
  Engine::Ref<LoadingDisplay> ref(display);
  const float show = LoadingDisplayTemplate::kShowSeconds, hide = LoadingDisplayTemplate::kHideSeconds;

  auto hidden = std::make_shared<Engine::AnimationClip>("Hidden", 0.0f);
  hidden->AddTrack(GroupAlpha({{0, 0}}));

  auto showClip = std::make_shared<Engine::AnimationClip>("Show", show);
  // With a show time of 0.4 s the fade is full at 0.3 s, while the content overshoots to 1.08 at
  // 0.28 s and settles at 1 when the clip ends.
  showClip->AddTrack(GroupAlpha({{0, 0}, {show * 0.75f, 1}}));
  showClip->AddTrack(Engine::AnimationTracks::LocalScale("Content", {{0, 0.6f}, {show * 0.7f, 1.08f}, {show, 1}}));
  // The manager lets the new scene activate only after this event has reached it, so a show clip
  // without it would hold the load back for good.
  showClip->AddEvent({show, "ShowAnimationEvent", [ref] {
                        if (ref) ref->ShowAnimationEvent();
                      }});

  auto hideClip = std::make_shared<Engine::AnimationClip>("Hide", hide);
  hideClip->AddTrack(GroupAlpha({{0, 1}, {hide, 0}}));
  hideClip->AddTrack(Engine::AnimationTracks::LocalScale("Content", {{0, 1}, {hide, 0.8f}}));
  // Leads to the manager's Hide, which switches the display off and forgets the load. It sits at
  // the clip's end so that the fade is finished by then.
  hideClip->AddEvent({hide, "HideAnimationEvent", [ref] {
                        if (ref) ref->HideAnimationEvent();
                      }});

  // The manager sets these triggers by name, "Show" when a load starts and "Hide" when it is done,
  // so a rename has to be made in both places.
  animator->AddParameter("Show", Engine::AnimatorParameterType::Trigger);
  animator->AddParameter("Hide", Engine::AnimatorParameterType::Trigger);
  animator->AddState("Hidden", hidden);
  animator->AddState("Show", showClip);
  animator->AddState("Hide", hideClip);
  animator->AddTriggerTransition("", "Show", "Show");
  animator->AddTriggerTransition("", "Hide", "Hide");
  // Loading must not wait on a paused game.
  animator->SetUsesUnscaledTime(true);
  // The manager rejects a display whose Animator is unset and then runs its loads uncovered.
  display->Animator = animator;
}

Engine::GameObject* Build(Engine::Transform* parent) {
  Engine::GameObject* root = Engine::GameObject::Create(LoadingDisplayTemplate::kName, parent);
  Engine::EnsureRectTransform(root);
  auto* canvas = root->AddComponent<Engine::Canvas>();
  canvas->SetSortingOrder(LoadingDisplayTemplate::kSortingOrder);
  auto* scaler = root->AddComponent<Engine::CanvasScaler>();
  scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // Positions and sizes below are in units of a 1024 by 768 screen; at 2048 by 1536 everything is
  // drawn twice as large.
  scaler->referenceResolution = {1024, 768};
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<Engine::GraphicRaycaster>();  // the background swallows taps while loading
  root->AddComponent<Engine::CanvasGroup>();
  auto* art = root->AddComponent<detail::DisplayArt>();
  auto* display = root->AddComponent<LoadingDisplay>();
  display->SetSfxShow(Engine::AssetKey(LoadingDisplayTemplate::kSfxShowGuid));
  Engine::Transform* ui = root->GetTransform();

  Engine::RectTransform* bg = Engine::EnsureRectTransform(Engine::GameObject::Create("BackgroundImage", ui));
  // Anchored to the parent's corners with no extra size, the background fills the screen. It stays
  // outside "Content" so the scale animation never pulls its edges into view.
  bg->SetAnchorMin({0, 0});
  bg->SetAnchorMax({1, 1});
  bg->SetSizeDelta({0, 0});
  auto* bgImage = bg->GetGameObject()->AddComponent<Engine::Image>();
  bgImage->SetColor(kBackground);
  display->BackgroundImage = bgImage;

  // The show and hide clips scale this object by its name, so the wheel, bar and text move as one.
  Engine::Transform* content = Element("Content", ui, {0, 0}, {600, 400})->GetTransform();

  Engine::RectTransform* wheel = Element("IconWheel", content, {0, 60}, {150, 150});
  // The image gets a bare pointer; the art component on the root keeps the sprite alive. Ten dots
  // stand 36 degrees apart, and at the wheel's default 5 degrees per frame a full turn takes 72
  // frames.
  art->sprites.push_back(detail::MakeDotRing(128, 10));
  wheel->GetGameObject()->AddComponent<Engine::Image>()->SetSprite(art->sprites.back().get());
  wheel->GetGameObject()->AddComponent<LoadingWheel>();
  display->IconWheel = wheel->GetGameObject();

  Engine::RectTransform* bar = Element("BarHolder", content, {0, -70}, {440, 44});
  bar->GetGameObject()->AddComponent<Engine::Image>()->SetColor(kBarFrame);
  // Smaller than the holder by 16 units each way, which leaves an 8 unit frame around the fill.
  Engine::RectTransform* fill = Element("BarFillMask", bar->GetTransform(), {0, 0}, {424, 28});
  auto* fillImage = fill->GetGameObject()->AddComponent<Engine::Image>();
  fillImage->SetColor(kBarFill);
  // The fill amount uncovers the bar from its left edge: 0.5 shows the left 212 of 424 units.
  fillImage->SetType(Engine::ImageType::Filled);
  fillImage->SetFillMethod(Engine::FillMethod::Horizontal);
  fillImage->SetFillOrigin(static_cast<int>(Engine::OriginHorizontal::Left));
  display->BarHolder = bar->GetGameObject();
  display->BarFillMask = fillImage;

  Engine::RectTransform* holder = Element("TextHolder", content, {0, -130}, {200, 60});
  Engine::RectTransform* label = Element("PercentLoadedText", holder->GetTransform(), {0, 0}, {200, 60});
  auto* text = label->GetGameObject()->AddComponent<Engine::Text>();
  text->SetText("0%");
  text->SetFontSize(40);
  text->SetColor(kText);
  text->SetAlignment(Engine::TextAlignment::Center);
  display->TextHolder = holder->GetGameObject();
  display->PercentLoadedText = text;

  BuildAnimator(root, display);
  return root;
}

}  // namespace

// The manager finds the display by this name, so registration must come before the manager's own
// registration instantiates it.
void LoadingDisplayTemplate::Register() { Engine::ObjectTemplates::Register(kName, &Build); }

}  // namespace Fernhall::Loading
