#pragma once
// The player's progress records: a Profile holds the rescues saved so far,
// in the order they were saved, and whether the whole game is complete. Plain
// data, owned by the ProfileManager, stored as JSON by field name.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "game/shell/globals.h"

namespace MFN::Profiles {

struct RescueData {
  Globals::CHARACTERS Character = Globals::CHARACTERS::Colonel_Wemby;
  // Part of the stored record; nothing sets it, so it is stored as null while empty.
  std::string ImageUrl;
};

class Profile {
 public:
  std::string Id;                    // random GUID, 36-character lower-case form
  std::vector<Profiles::RescueData> RescueData;// one entry per saved rescue, not unique by character
  bool HasCompletedAllRescues = false;

  // A new Id, no rescues, not completed.
  void Init();
  // Appends a rescue of `character` (no check for an existing one, no store write).
  void Save(Globals::CHARACTERS character);
  // Empties the rescues; Id and completion stay.
  void Delete();
};

// A new random (version 4) GUID.
std::string NewGuid();

void to_json(nlohmann::json& j, const RescueData& r);
void to_json(nlohmann::json& j, const Profile& p);

// Reads a stored profile list (the text to_json writes). On a value that is
// not such a list (bad JSON, a missing or mistyped field, a character outside
// 0 to 6, an empty list) returns none and names the problem in `problem`.
std::optional<std::vector<Profile>> ParseProfiles(const std::string& text, std::string& problem);

}  // namespace MFN::Profiles
