#include "game/scenes/user_settings_apply.h"

#include <cstdlib>

#include "audio/audio_manager.h"
#include "engine/app/user_settings.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/ui.h"
#include "game/scenes/detail/menu_scene_parts.h"
#include "game/scenes/detail/scene_art.h"
#include "game/shell/language_choice.h"
#include "game/shell/parent_gate.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Settings"};

namespace MFN::Scenes {

namespace {

using FernHall::Audio::AudioManager;

// Above every scene's own canvases, so the gate covers whatever is showing.
constexpr int kGateCanvasOrder = 1000;
constexpr const char* kGateRoot = "CloseGate";

// The audio manager reads its switches from the preferences when it is made,
// which is after this, in the first scene.
void StartSwitch(const char* key, const std::optional<bool>& on) {
  if (on) Engine::PreferencesStore::SetInt(key, *on ? AudioManager::AUDIO_ON : AudioManager::AUDIO_ON + 1);
}

}  // namespace

void ShowCloseGate() {
  // One canvas over the scene showing, kept for the next request once a gate was closed.
  static Engine::Ref<Engine::GameObject> s_root;
  Engine::GameObject* root = s_root.Get();
  if (root && root->GetTransform()->Find("AgeGate")) return;  // one gate at a time
  SceneArt* art = root ? root->GetComponent<SceneArt>() : nullptr;
  if (!root) {
    root = Engine::GameObject::Create(kGateRoot);
    art = root->AddComponent<SceneArt>("[CloseGate]");
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(kGateCanvasOrder);
    auto* scaler = root->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1024, 768};
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    root->AddComponent<Engine::GraphicRaycaster>();
    s_root = root;
  }
  kLog.Info("The window asked to close: the parent gate decides (kiosk lock)");
  MenuParts::BuildAgeGate(Kit::Ui(art, root->GetTransform()), [](bool passed) {
    if (!passed) return;
    kLog.Info("Parent gate passed: closing");
    Engine::App::Quit();
  });
}

void ApplyUserSettings(const Engine::UserSettings& settings) {
  StartSwitch(AudioManager::KEY_MUSIC_ON, settings.music);
  StartSwitch(AudioManager::KEY_VO_ON, settings.voice);
  StartSwitch(AudioManager::KEY_SFX_ON, settings.effects);
  if (settings.language) {
    kLog.Info("Language " + *settings.language);
    LanguageChoice::StartWith(*settings.language);
  }
  // Before the first scene is built, whichever it is: a scene started
  // directly builds its words before its launcher runs.
  LanguageChoice::ApplyRemembered();
  if (settings.kiosk.value_or(false)) {
    Engine::App::SetCloseGuard(ShowCloseGate);
    kLog.Info("Kiosk lock: closing the window asks the parent gate");
  }
}

}  // namespace MFN::Scenes
