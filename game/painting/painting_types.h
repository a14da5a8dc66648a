#pragma once
// Enumerations shared by the painting activity's components, and the game's
// character values as the activity uses them (0 to 6, None = 99; the names
// are data: they appear in page addresses and analytics parameters).
#include <string>

namespace MFN::Painting {

enum class PaintingToolType { Brush = 0, Bucket = 1, Sticker = 2 };
enum class PaintingShape { Square = 0, Rectangular = 1 };
// Authored on pages; no operation of the activity selects by it.
enum class PaintingEnvironment { Forrest = 0, Table = 1 };

// The game's characters, value for value the shell's character enumeration.
enum class Character : int {
  Colonel_Wemby = 0,
  Dusk = 1,
  Nib = 2,
  Quibble = 3,
  Rumble = 4,
  Tansy = 5,
  Zephyr = 6,
  None = 99,
};

// The member name ("Dusk"); "None" for None and for values outside the enumeration.
const char* CharacterName(Character character);
// The member named `name`; false when no member has that name.
bool ParseCharacter(const std::string& name, Character& out);

}  // namespace MFN::Painting
