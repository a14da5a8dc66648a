/*
 * Converts characters to and from their names through one table, whose order must match the enum's
 * values 0 to 6.
 */
#include "game/painting/painting_types.h"

namespace MFN::Painting {

namespace {
constexpr const char* kNames[] = {"Colonel_Wemby", "Dusk", "Nib", "Quibble", "Rumble", "Tansy", "Zephyr"};
}

const char* CharacterName(Character character) {
  const int v = static_cast<int>(character);
  return v >= 0 && v < 7 ? kNames[v] : "None";
}

bool ParseCharacter(const std::string& name, Character& out) {
  for (int i = 0; i < 7; ++i)
    if (name == kNames[i]) {
      out = static_cast<Character>(i);
      return true;
    }
  // "None" is not in the table; an unknown name leaves out unchanged.
  if (name == "None") {
    out = Character::None;
    return true;
  }
  return false;
}

}  // namespace MFN::Painting
