#pragma once
// Globals: the game's two shared enumerations. Their member names are data:
// a scene is loaded by its member's name, and both names are sent as text
// in analytics events and used in the addresses of painting pages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace MFN {

class Globals {
 public:
  enum class CHARACTERS : int32_t {
    Colonel_Wemby = 0,
    Dusk = 1,
    Nib = 2,
    Quibble = 3,
    Rumble = 4,
    Tansy = 5,
    Zephyr = 6,
    None = 99,
  };
  // The rescuable characters, values 0 to 6.
  static constexpr int kCharacterCount = 7;

  enum class SCENE_NAMES : int32_t {
    s01_MainMenu = 0,
    s02_GrownUps = 1,
    s03_ComputerMap = 2,
    s04_Painting = 3,
  };
  // The colouring book's page picker: free painting outside the rescue story.
  static constexpr const char* kBookScene = "s05_Book";
  // The child's own gallery of captured pictures.
  static constexpr const char* kPicturesScene = "s06_MyPictures";

  // Member names ("Colonel_Wemby", "s03_ComputerMap"); "" for a value outside the enumeration.
  static std::string Name(CHARACTERS character);
  static std::string Name(SCENE_NAMES scene);
  static std::optional<CHARACTERS> ParseCharacter(std::string_view name);
  // A character's name as the child reads it, in the player's language
  // ("Colonel Wemby", "Cyrnol Wemby"); "" outside the rescuable seven.
  static std::string DisplayName(CHARACTERS character);
};

}  // namespace MFN
