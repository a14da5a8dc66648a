/*
 * Runs the grown-ups area as a small state machine: intro opens the panel and moves on to the next
 * state, active answers the buttons, reset asks its question and returns to active, and outro
 * closes the panel and loads the main menu. The button handlers change state through ChangeTo,
 * which needs the target objects wired in the scene. Sound and language choices take effect at
 * once and are stored in the preferences.
 */
#include "game/shell/grownups_states.h"

#include "audio/audio_manager.h"
#include "engine/core/log_tag.h"
#include "engine/services/folder_opener.h"
#include "engine/services/gallery_service.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/window_panel.h"
#include "game/shell/analytics_helper.h"
#include "game/shell/language_choice.h"
#include "game/shell/manager.h"
#include "game/shell/profile_manager.h"
#include "game/shell/scene_change.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogStateGrownups{"StateGrownups"};
static constexpr Engine::LogTag kLogStateGrownupsActive{"StateGrownupsActive"};

namespace MFN::Grownups {

namespace {

using FernHall::Audio::AudioManager;

// The machine is reached through the state being left. A missing machine or an unwired target is
// logged and no change is made.
void ChangeTo(Engine::SceneState* from, const Engine::Ref<Engine::GameObject>& target, const char* what) {
  Engine::SceneStateMachine* machine = from->Machine();
  Engine::GameObject* state = target.Get();
  MFN_WARN_FAIL_COND(!machine || !state, kLogStateGrownups,
                     std::string("No machine or no ") + what + " state to change to");
  machine->ChangeState(state);
}

// The three switches are read from the preferences at start-up; storing
// each flip keeps a grown-up's choice across restarts.
void Remember(const char* key, bool on) {
  // Off is stored as the number after AUDIO_ON, so the two stored values differ whatever AUDIO_ON
  // is.
  Engine::PreferencesStore::SetInt(key, on ? AudioManager::AUDIO_ON : AudioManager::AUDIO_ON + 1);
}

AudioManager* Audio() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) kLogStateGrownupsActive.Warning("No AudioManager: the switch stays as it is");
  return audio;
}

}  // namespace

void StateGrownupsIntro::OnEnable() {
  if (Engine::WindowPanel* panel = _panel.Get()) panel->TurnOn();
  AnalyticsHelper::LogScreen(Globals::SCENE_NAMES::s02_GrownUps);
  // Next comes after the panel and the log entry, as it hands control to the following state.
  Next();
}

void StateGrownupsActive::UE_ClickClose() { ChangeTo(this, _stateOutro, "outro"); }
void StateGrownupsActive::UE_ClickReset() { ChangeTo(this, _stateReset, "reset"); }

std::string StateGrownupsActive::PicturesFolder(const std::string& album) {
  return Engine::GalleryService::PicturesPath() + "/" + album;
}

void StateGrownupsActive::UE_ClickOpenPictures() { Engine::FolderOpener::Open(PicturesFolder(_album)); }

void StateGrownupsActive::UE_ToggleMusicOn() {
  // The toggle returns the new setting, and that is what gets stored, so sound and preference
  // agree. Without an audio manager neither changes.
  if (AudioManager* a = Audio()) Remember(AudioManager::KEY_MUSIC_ON, a->ToggleMusic());
}
void StateGrownupsActive::UE_ToggleMusicOff() { UE_ToggleMusicOn(); }
void StateGrownupsActive::UE_ToggleVOOn() {
  if (AudioManager* a = Audio()) Remember(AudioManager::KEY_VO_ON, a->ToggleVO());
}
void StateGrownupsActive::UE_ToggleVOOff() { UE_ToggleVOOn(); }
void StateGrownupsActive::UE_ToggleSFXOn() {
  if (AudioManager* a = Audio()) Remember(AudioManager::KEY_SFX_ON, a->ToggleSFX());
}
void StateGrownupsActive::UE_ToggleSFXOff() { UE_ToggleSFXOn(); }
void StateGrownupsActive::UE_NextLanguage() { LanguageChoice::Next(); }

void StateGrownupsReset::OnEnable() {
  if (Engine::WindowPanel* panel = _panelReset.Get()) panel->TurnOn();
}

void StateGrownupsReset::UE_ClickYes() {
  if (auto* profiles = Profiles::ProfileManager::Instance()) profiles->Reset();
  // The saved character goes back to None along with the profiles; otherwise the map could still
  // show the return of a character whose rescue was just cleared.
  if (Manager* manager = Manager::Instance()) manager->ResetSavedCharacter();
  UE_Close();
}

void StateGrownupsReset::UE_ClickNo() { UE_Close(); }

// Shared end of both answers: it undoes the panel opened in OnEnable, then goes back to active.
void StateGrownupsReset::UE_Close() {
  if (Engine::WindowPanel* panel = _panelReset.Get()) panel->TurnOff();
  ChangeTo(this, _stateActive, "active");
}

void StateGrownupsOutro::OnEnable() {
  if (Engine::WindowPanel* panel = _panel.Get()) panel->TurnOff();
  SceneChange::Show(Globals::SCENE_NAMES::s01_MainMenu);
}

}  // namespace MFN::Grownups
