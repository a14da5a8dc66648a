/*
 * Builds the audio test screen in code. Build lays out a canvas with an event system, then a
 * column of play buttons and two columns of group buttons, using Element for placement, Label for
 * text and MakeButton to join them to a control component. The buttons are configured through
 * setters after creation and do their work when clicked. RegisterAudioTestScene hands Build to the
 * scene manager under the scene's name, and nothing is built before Build is called.
 */
#include "audio/audio_test_scene.h"

#include <string>

#include "audio/audio_test_controls.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace FernHall::Audio {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// Layout on an 800 x 600 reference screen, origin at the canvas centre.
constexpr Vector2 kButtonSize{230, 56};
// Buttons are 56 high, so a step of 70 leaves a gap of 14 between rows.
constexpr float kRowStep = 70;

GameObject* Element(const std::string& name, Engine::Transform* parent, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  Engine::RectTransform* rect = Engine::EnsureRectTransform(go);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return go;
}

void Label(GameObject* parent, const std::string& text, float size = 22) {
  GameObject* go = Element(parent->Name() + " Label", parent->GetTransform(), {0, 0}, kButtonSize);
  auto* label = go->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(Engine::TextAlignment::Center);
  label->SetColor(Engine::Color(0.1f, 0.1f, 0.15f, 1));
  // The label covers the whole button, so it must not take the click meant for the control behind
  // it.
  label->SetRaycastTarget(false);
}

template <class Button>
Button* MakeButton(Engine::Transform* canvas, const std::string& name, const std::string& text, Vector2 position,
                   Engine::Color colour = Engine::Color(1, 1, 1, 1)) {
  GameObject* go = Element(name, canvas, position, kButtonSize);
  // Added before the control, because the play button looks up its Image in Awake.
  go->AddComponent<Engine::Image>()->SetColor(colour);
  auto* button = go->AddComponent<Button>();
  Label(go, text);
  return button;
}

// Holds bare pointers, which suits the string literals in Build; text built at run time would have
// to outlive the Sample.
struct Sample {
  const char* label;
  const char* address;
  AudioGroup group;
  float delay;
};

void Build(Engine::Scene&) {
  GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  GameObject* canvasObject = GameObject::Create("Canvas");
  Engine::EnsureRectTransform(canvasObject);
  canvasObject->AddComponent<Engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
  scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  scaler->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<Engine::GraphicRaycaster>();
  Engine::Transform* canvas = canvasObject->GetTransform();

  GameObject* background = Element("Background", canvas, {0, 0}, {800, 600});
  auto* fill = background->AddComponent<Engine::Image>();
  fill->SetColor(Engine::Color(0.55f, 0.7f, 0.85f, 1));
  fill->SetRaycastTarget(false);
  GameObject* title = Element("Title", canvas, {0, 255}, {600, 50});
  auto* heading = title->AddComponent<Engine::Text>();
  heading->SetText("Audio test");
  heading->SetFontSize(34);
  heading->SetAlignment(Engine::TextAlignment::Center);
  heading->SetColor(Engine::Color(0.1f, 0.1f, 0.15f, 1));

  // Left column: one play button per sample sound.
  const Sample samples[] = {
      {"Music A", "Audio/music_a", AudioGroup::MUSIC, 0},    {"Music B", "Audio/music_b", AudioGroup::MUSIC, 0},
      {"Tap", "Audio/sfx_tap", AudioGroup::SFX, 0},          {"Jingle in 1 s", "Audio/sfx_jingle", AudioGroup::SFX, 1},
      {"Tones", "Audio/sfx_tones", AudioGroup::SFX, 0},      {"Hello", "Audio/vo_hello", AudioGroup::VO, 0},
      {"Well done (keeps)", "Audio/vo_well_done", AudioGroup::VO, 0},
  };
  // Seven rows run from 190 down to 190 - 6 * 70 = -230; the last button's lower edge is at -258,
  // inside the screen's -300.
  float y = 190;
  for (const Sample& s : samples) {
    auto* play = MakeButton<AudioManagerTestPlayButton>(canvas, std::string("Play ") + s.label, s.label, {-250, y});
    // Set after the component exists, which is early enough: asset, group and delay are read in
    // PlayAudio, at the click that starts a sound.
    play->SetAsset(Engine::AssetKey::FromAddress(s.address));
    play->SetGroup(s.group);
    play->SetDelay(s.delay);
    y -= kRowStep;
  }

  // Middle and right columns: fade out and stop per group, then reload.
  const Engine::Color grey(0.85f, 0.85f, 0.9f, 1);
  y = 190;
  // NONE is left out because both controls ignore it.
  for (AudioGroup g : {AudioGroup::MUSIC, AudioGroup::SFX, AudioGroup::VO}) {
    std::string group = ToString(g);
    MakeButton<AudioManagerTestFadeOutButton>(canvas, "Fade Out " + group, "Fade out " + group, {0, y}, grey)
        ->SetGroup(g);
    MakeButton<AudioManagerTestStopButton>(canvas, "Stop " + group, "Stop " + group, {250, y}, grey)->SetGroup(g);
    y -= kRowStep;
  }
  // After three rows y is 190 - 3 * 70 = -20, so the button sits at -40, and x 125 is midway
  // between the columns at 0 and 250.
  MakeButton<AudioManagerTestReloadSceneButton>(canvas, "Reload Scene", "Reload scene", {125, y - 20}, grey);
}

}  // namespace

void RegisterAudioTestScene() { Engine::SceneManager::RegisterScene(kAudioTestSceneName, &Build); }

}  // namespace FernHall::Audio
