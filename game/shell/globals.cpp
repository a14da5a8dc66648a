/*
 * Turns the two shared enumerations into text, and character names back into values, through
 * constant tables. Characters are searched by value, because None is 99 and would not fit an
 * index; scenes and shown names are indexed by the enumeration's number. A value without an entry
 * gives an empty string and an unknown name gives nullopt.
 */
#include "game/shell/globals.h"

#include <array>
#include <utility>

#include "engine/core/language.h"

namespace MFN {

namespace {
constexpr std::array<std::pair<Globals::CHARACTERS, const char*>, 8> kCharacters{{
    {Globals::CHARACTERS::Colonel_Wemby, "Colonel_Wemby"},
    {Globals::CHARACTERS::Dusk, "Dusk"},
    {Globals::CHARACTERS::Nib, "Nib"},
    {Globals::CHARACTERS::Quibble, "Quibble"},
    {Globals::CHARACTERS::Rumble, "Rumble"},
    {Globals::CHARACTERS::Tansy, "Tansy"},
    {Globals::CHARACTERS::Zephyr, "Zephyr"},
    {Globals::CHARACTERS::None, "None"},
}};
// The names shown and spoken, by value 0 to 6; messages of the catalogue.
constexpr std::array<const char*, Globals::kCharacterCount> kDisplayNames{
    Engine::NC_("character", "Colonel Wemby"), Engine::NC_("character", "Dusk"),   Engine::NC_("character", "Nib"),
    Engine::NC_("character", "Quibble"),       Engine::NC_("character", "Rumble"), Engine::NC_("character", "Tansy"),
    Engine::NC_("character", "Zephyr")};
// The order must follow the values of SCENE_NAMES, since Name uses the value as the index.
constexpr std::array<const char*, 4> kScenes{"s01_MainMenu", "s02_GrownUps", "s03_ComputerMap", "s04_Painting"};
}  // namespace

std::string Globals::Name(CHARACTERS character) {
  for (const auto& [value, name] : kCharacters)
    if (value == character) return name;
  return {};
}

std::string Globals::Name(SCENE_NAMES scene) {
  auto i = static_cast<size_t>(scene);
  return i < kScenes.size() ? kScenes[i] : std::string();
}

std::string Globals::DisplayName(CHARACTERS character) {
  // A negative value becomes a huge size_t, so the one comparison below turns away both ends, None
  // (99) included.
  auto i = static_cast<size_t>(character);
  return i < kDisplayNames.size() ? Engine::TrIn("character", kDisplayNames[i]) : std::string();
}

std::optional<Globals::CHARACTERS> Globals::ParseCharacter(std::string_view name) {
  for (const auto& [value, text] : kCharacters)
    if (name == text) return value;
  return std::nullopt;
}

}  // namespace MFN
