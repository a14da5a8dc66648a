#pragma once
// ProfileManager: keeps the active player profile in memory and writes the
// whole profile list to the save-data store under "Profiles" on every change.
// The first Init of a run reads that key back, so progress survives a
// restart; a missing or damaged value starts a new profile instead.
// A process-wide singleton component created by the launcher.
#include <vector>

#include "engine/core/singleton.h"
#include "game/shell/profile.h"

namespace MFN::Profiles {

class ProfileManager : public Engine::Singleton<ProfileManager> {
 public:
  static constexpr const char* KEY_PROFILES = "Profiles";

  // Runs Init first.
  Profile& ActiveProfile();
  // Once per creation or Reset: the stored profile becomes active, or, when
  // there is none that can be read, a new profile becomes active and is stored.
  void Init();
  // Stores a rescue of `character` on the active profile (Init must have run).
  void SaveRescue(Globals::CHARACTERS character);
  // Clears all progress: deletes the key, then stores a fresh profile.
  void Reset();
  void GameCompleted();

  const std::vector<Profile>& Profiles() const { return _profiles; }
  bool Initialised() const { return _initialised; }

 private:
  void SaveProfiles();
  // The stored list, when "Profiles" holds one; otherwise logs why not.
  bool LoadStoredProfile();
  void StartNewProfile();

  // _profiles always holds exactly the active profile (index 0) once initialised.
  std::vector<Profile> _profiles;
  bool _initialised = false;
};

}  // namespace MFN::Profiles
