#include "game/shell/profile_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/log_tag.h"
#include "engine/storage/save_data_store.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"ProfileManager"};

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
    kLog.Info("No stored profile under 'Profiles': starting a new one");
    return false;
  }
  std::string problem;
  std::optional<std::vector<Profile>> stored = ParseProfiles(*text, problem);
  MFN_WARN_FAIL_COND_V(!stored, false, kLog,
                       "Stored value under 'Profiles' is unreadable (" + problem + "): starting a new profile");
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
  MFN_WARN_FAIL_COND(_profiles.empty(), kLog,
                     "SaveRescue before Init; rescue of " + Globals::Name(character) + " not saved");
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
