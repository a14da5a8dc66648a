/*
 * Prepares the rescue map when it is enabled and then answers questions about its alerts. OnEnable
 * builds a shuffled pool of available alerts from the scene's list, CheckExistingRescues removes
 * those the active profile already holds, and the state machine starts last, on a state chosen
 * from the saved character and the first-play flag. GetRescueAlert draws from that pool, while
 * HasPlayerJustCompletedTheGame compares the full scene list with the profile's rescue records.
 * The pool shrinks during play; the scene list is only read here.
 */
#include "game/map/map_manager.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/state_machine.h"
#include "game/map/rescue_alert.h"
#include "game/map/rescue_alert_button_bar.h"
#include "game/shell/analytics_helper.h"
#include "game/shell/manager.h"
#include "game/shell/profile_manager.h"
#include "loading/loading_manager.h"
#include "utilities/extensions.h"

namespace MFN::Map {

using Profiles::ProfileManager;

// Skips references whose object is gone, so the pointers are non-null but the result can be
// shorter than the list.
std::vector<RescueAlert*> MapManager::AllRescueAlerts() const {
  std::vector<RescueAlert*> out;
  for (auto& a : _rescueAlerts)
    if (RescueAlert* alert = a.Get()) out.push_back(alert);
  return out;
}

std::vector<RescueAlertButtonBarBtn*> MapManager::AlertBtns() const {
  std::vector<RescueAlertButtonBarBtn*> out;
  for (auto& b : _alertBtns)
    if (RescueAlertButtonBarBtn* btn = b.Get()) out.push_back(btn);
  return out;
}

std::vector<RescueAlert*> MapManager::AvailableRescueAlerts() const {
  std::vector<RescueAlert*> out;
  for (auto& a : _availableRescueAlerts)
    if (RescueAlert* alert = a.Get()) out.push_back(alert);
  return out;
}

void MapManager::OnEnable() {
  if (auto* audio = FernHall::Audio::AudioManager::Instance(); audio && _musicMap.IsSet()) audio->PlayMusic(_musicMap);
  AnalyticsHelper::LogScreen(Globals::SCENE_NAMES::s03_ComputerMap);

  _availableRescueAlerts.assign(_rescueAlerts.begin(), _rescueAlerts.end());
  std::erase_if(_availableRescueAlerts, [](const Engine::Ref<RescueAlert>& a) { return !a; });
  Fernhall::Extensions::Shuffle(_availableRescueAlerts);

  if (ProfileManager::Instance()->ActiveProfile().HasCompletedAllRescues)
    if (Engine::GameObject* icon = _iconCompleted.Get()) icon->SetActive(true);

  // Must follow the refill above and precede ChangeState, or a state could draw an alert that is
  // already rescued.
  CheckExistingRescues();

  Manager* manager = Manager::Instance();
  Engine::GameObject* start = nullptr;
  if (manager->SavedCharacter() == Globals::CHARACTERS::None)
    start = manager->FirstPlay() ? _stateIntro.Get() : _stateInteractive.Get();
  else
    start = _stateReturnFromPainting.Get();
  if (Engine::SceneStateMachine* machine = _stateMachine.Get()) machine->ChangeState(start);
}

void MapManager::CheckExistingRescues() {
  const auto rescues = ProfileManager::Instance()->ActiveProfile().RescueData;  // a copy: the calls below may store
  for (const auto& rescue : rescues) {
    // Runs backwards because erasing at i shifts only later entries, which have been visited. A
    // repeated rescue record finds its alert already gone and changes nothing in the pool.
    for (int i = static_cast<int>(_availableRescueAlerts.size()) - 1; i >= 0; --i) {
      RescueAlert* alert = _availableRescueAlerts[i].Get();
      if (!alert || alert->Character() != rescue.Character) continue;
      alert->ShowAlreadyCompleted();
      _availableRescueAlerts.erase(_availableRescueAlerts.begin() + i);
    }
    for (int i = static_cast<int>(_alertBtns.size()) - 1; i >= 0; --i)
      if (RescueAlertButtonBarBtn* btn = _alertBtns[i].Get(); btn && btn->Character() == rescue.Character)
        btn->ShowCompleted();
  }
}

// A drawn alert leaves the pool, and OnEnable is what refills it.
RescueAlert* MapManager::GetRescueAlert() {
  std::erase_if(_availableRescueAlerts, [](const Engine::Ref<RescueAlert>& a) { return !a; });
  if (_availableRescueAlerts.empty()) return nullptr;
  const int index = Engine::Random::Range(0, static_cast<int>(_availableRescueAlerts.size()));
  RescueAlert* alert = _availableRescueAlerts[index].Get();
  _availableRescueAlerts.erase(_availableRescueAlerts.begin() + index);
  return alert;
}

std::vector<Engine::AssetKey> MapManager::GetRescueAlertVO(Globals::CHARACTERS character) const {
  const auto i = static_cast<size_t>(character);
  // Intro, character line, outro: a character beyond the list gets an empty key in the middle, so
  // there are three entries either way.
  return {_rescueVoIntro, i < _rescueVos.size() ? _rescueVos[i] : Engine::AssetKey{}, _rescueVoOutro};
}

bool MapManager::HasPlayerJustCompletedTheGame() {
  ProfileManager* profiles = ProfileManager::Instance();
  const Profiles::Profile& profile = profiles->ActiveProfile();
  const bool hasCompleted = profile.HasCompletedAllRescues;
  Engine::Log::Info(std::string("hasCompleted=") + (hasCompleted ? "True" : "False"));
  if (hasCompleted) return false;
  const size_t saved = profile.RescueData.size();
  Engine::Log::Info("profileSavedCount=" + std::to_string(saved));
  // Complete when every alert's character has been rescued at least once:
  // repeated rescues of one friend neither complete the game nor block it.
  for (RescueAlert* alert : AllRescueAlerts()) {
    const auto rescued = [alert](const Profiles::RescueData& r) { return r.Character == alert->Character(); };
    // With alerts for A, B and C and records A, A, B, the counts match but C has no record, so the
    // result is false.
    if (std::none_of(profile.RescueData.begin(), profile.RescueData.end(), rescued)) return false;
  }
  // Without alerts the loop above rejects nothing, and the game would count as complete.
  if (AllRescueAlerts().empty()) return false;
  profiles->GameCompleted();
  return true;
}

void MapManager::UE_Home() {
  auto op = Engine::SceneManager::LoadSceneAsync(Globals::Name(Globals::SCENE_NAMES::s01_MainMenu));
  if (op) Fernhall::Loading::LoadingManager::Instance()->Show(op);
}

}  // namespace MFN::Map
