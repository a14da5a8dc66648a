#pragma once
// Manager: the game manager. Carries the chosen character from the map into
// the painting activity and the just-captured character back to the map, and
// reads the first-visit flag from the save-data store. A process-wide
// singleton component created by the launcher; lives until the process ends.
#include <string>

#include "engine/core/singleton.h"
#include "game/shell/globals.h"

namespace MFN {

class Manager : public Engine::Singleton<Manager> {
 public:
  static constexpr const char* KEY_FIRST_PLAY = "FIRST_PLAY";

  // The character chosen for painting; None reads (and is stored) as Colonel_Wemby.
  Globals::CHARACTERS Character();
  void SetCharacter(Globals::CHARACTERS characterType) { _character = characterType; }

  // The character whose picture was captured and whose return the map has not shown yet.
  Globals::CHARACTERS SavedCharacter() const { return _savedCharacter; }
  void ResetSavedCharacter() { _savedCharacter = Globals::CHARACTERS::None; }

  // The colouring-book page being painted (its page configuration's address),
  // chosen in the page picker; empty while painting a character of the story.
  const std::string& BookPage() const { return _bookPage; }
  void SetBookPage(std::string address) { _bookPage = std::move(address); }

  // Remembers `character` as just rescued and stores the rescue. `id` is not used.
  void SaveArtwork(Globals::CHARACTERS character, int id);

  // Read from the store on every call: true until FirstPlayComplete, also across restarts.
  bool FirstPlay() const;
  void FirstPlayComplete() { SetFirstPlay(false); }

 private:
  void SetFirstPlay(bool value);

  Globals::CHARACTERS _character = Globals::CHARACTERS::Colonel_Wemby;
  Globals::CHARACTERS _savedCharacter = Globals::CHARACTERS::Colonel_Wemby;
  std::string _bookPage;
};

}  // namespace MFN
