/*
 * Holds the chosen and the last saved character in memory and hands lasting data on: rescues to
 * the profile manager, the first-play flag to the save-data store.
 */
#include "game/shell/manager.h"

#include "engine/core/log_tag.h"
#include "engine/storage/save_data_store.h"
#include "game/shell/profile_manager.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Manager"};

namespace MFN {

Globals::CHARACTERS Manager::Character() {
  if (_character == Globals::CHARACTERS::None) _character = Globals::CHARACTERS::Colonel_Wemby;
  return _character;
}

void Manager::SaveArtwork(Globals::CHARACTERS character, int /*id*/) {
  kLog.Info("SaveArtwork. " + Globals::Name(character));
  // Set before the profiles are asked for, so the map can still show the return when there is no
  // profile manager to store the rescue.
  _savedCharacter = character;
  if (auto* profiles = Profiles::ProfileManager::Instance()) profiles->SaveRescue(character);
}

// The default of true makes a missing key count as a first play.
bool Manager::FirstPlay() const { return Engine::SaveDataStore::Load<bool>(KEY_FIRST_PLAY, true); }

void Manager::SetFirstPlay(bool value) { Engine::SaveDataStore::Save(KEY_FIRST_PLAY, value); }

}  // namespace MFN
