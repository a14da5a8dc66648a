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
  Profile profile;
  profile.Init();
  _profiles = {std::move(profile)};
  SaveProfiles();
  _initialised = true;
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
  _initialised = false;
  Init();
}

void ProfileManager::GameCompleted() {
  Engine::Log::Info("[ProfileManger GAME COMPLETE]");
  ActiveProfile().HasCompletedAllRescues = true;
  SaveProfiles();
}

void ProfileManager::SaveProfiles() { Engine::SaveDataStore::Save(KEY_PROFILES, _profiles); }

}  // namespace MFN::Profiles
