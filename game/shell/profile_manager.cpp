#include "game/shell/profile_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/save_data_store.h"

namespace MFN::Profiles {

Profile& ProfileManager::ActiveProfile() {
  Init();
  return _profiles.front();
}

void ProfileManager::Init() {
  if (_initialised) return;
  if (!LoadStoredProfile()) StartNewProfile();
  _initialised = true;
}

bool ProfileManager::LoadStoredProfile() {
  std::optional<std::string> text = Engine::SaveDataStore::LoadJson(KEY_PROFILES);
  if (!text) {
    Engine::Log::Info("[ProfileManager] No stored profile under 'Profiles': starting a new one");
    return false;
  }
  std::string problem;
  std::optional<std::vector<Profile>> stored = ParseProfiles(*text, problem);
  if (!stored) {
    Engine::Log::Warning("[ProfileManager] Stored value under 'Profiles' is unreadable (" + problem +
                         "): starting a new profile");
    return false;
  }
  // The list only ever holds the active profile; keep that one.
  _profiles = {std::move(stored->front())};
  return true;
}

void ProfileManager::StartNewProfile() {
  Profile profile;
  profile.Init();
  _profiles = {std::move(profile)};
  SaveProfiles();
}

void ProfileManager::SaveRescue(Globals::CHARACTERS character) {
  // Relies on Init at start-up; a call before it would have no profile to change.
  if (_profiles.empty()) {
    Engine::Log::Warning("[ProfileManager] SaveRescue before Init; rescue of " + Globals::Name(character) +
                         " not saved");
    return;
  }
  _profiles.front().Save(character);
  SaveProfiles();
}

void ProfileManager::Reset() {
  for (Profile& p : _profiles) p.Delete();
  Engine::SaveDataStore::Delete(KEY_PROFILES);
  // Starting over never reads back what was just deleted.
  StartNewProfile();
  _initialised = true;
}

void ProfileManager::GameCompleted() {
  Engine::Log::Info("[ProfileManger GAME COMPLETE]");
  ActiveProfile().HasCompletedAllRescues = true;
  SaveProfiles();
}

void ProfileManager::SaveProfiles() { Engine::SaveDataStore::Save(KEY_PROFILES, _profiles); }

}  // namespace MFN::Profiles
