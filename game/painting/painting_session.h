#pragma once
// PaintingSession: the game manager's side of the painting activity — which
// character is painted, and where a captured rescue is stored. The shell's
// game manager connects itself with SetBackend at start-up; until it does,
// the session keeps the character itself and a capture logs that the rescue
// could not be stored. Process-wide, main thread only; Reset forgets both.
#include <functional>

#include "game/painting/painting_types.h"

namespace MFN::Painting {

class PaintingSession {
 public:
  struct Backend {
    std::function<Character()> getCharacter;            // the manager's Character (None already replaced)
    std::function<void(Character)> setCharacter;        // the manager's SetCharacter
    std::function<void(Character, int)> saveArtwork;    // the manager's SaveArtwork
  };

  // The chosen character; None becomes Colonel_Wemby, and stays so.
  static Character GetCharacter();
  static void SetCharacter(Character character);
  // Records the rescue of `character` (the id is passed on unused).
  static void SaveArtwork(Character character, int id);

  static void SetBackend(Backend backend);
  static bool HasBackend();
  static void Reset();
};

}  // namespace MFN::Painting
