/*
 * Creates profiles and converts them to and from the JSON they are stored as. Writing goes through
 * the to_json overloads, which nlohmann::json finds by argument type, also for the elements of a
 * vector. Reading goes through ParseProfiles, which passes each entry to ParseProfile and that
 * each rescue to ParseRescue. Those two throw at the first field that does not fit, and
 * ParseProfiles turns the exception into a message and no result, so a list is read whole or not
 * at all.
 */
#include "game/shell/profile.h"

#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

namespace MFN::Profiles {

std::string NewGuid() {
  // Not the engine's seeded generator: ids must differ between runs that replay the same seed.
  static std::mt19937_64 rng{std::random_device{}()};
  std::uniform_int_distribution<uint64_t> dist;
  uint64_t hi = dist(rng), lo = dist(rng);
  // Replaces the top four bits of the third group with 4: a group of abcd becomes 4bcd.
  hi = (hi & ~0xF000ull) | 0x4000ull;                     // version 4
  // Sets the top two bits of the fourth group to 10, so it starts with 8, 9, a or b: ffff becomes
  // bfff.
  lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);     // RFC 4122 variant
  // 32 hex digits, 4 hyphens and the closing null make 37.
  char out[37];
  std::snprintf(out, sizeof out, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return out;
}

void Profile::Init() {
  Id = NewGuid();
  RescueData = {};
  HasCompletedAllRescues = false;
}

void Profile::Save(Globals::CHARACTERS character) { RescueData.push_back({character, {}}); }

void Profile::Delete() {
  RescueData.clear();
  RescueData = {};
}

void to_json(nlohmann::json& j, const MFN::Profiles::RescueData& r) {
  // An empty ImageUrl stays null here and ParseRescue reads null back as empty, so a record comes
  // back as it was written.
  j = nlohmann::json{{"Character", static_cast<int32_t>(r.Character)}, {"ImageUrl", nullptr}};
  if (!r.ImageUrl.empty()) j["ImageUrl"] = r.ImageUrl;
}

void to_json(nlohmann::json& j, const Profile& p) {
  j = nlohmann::json{{"Id", p.Id}, {"RescueData", p.RescueData}, {"HasCompletedAllRescues", p.HasCompletedAllRescues}};
}

namespace {

// Throws a message naming the first field that does not fit the record.
RescueData ParseRescue(const nlohmann::json& j, size_t index) {
  const std::string where = "RescueData[" + std::to_string(index) + "]";
  if (!j.is_object()) throw std::runtime_error(where + " is not an object");
  auto character = j.find("Character");
  if (character == j.end() || !character->is_number_integer())
    throw std::runtime_error(where + ".Character is not a number");
  // Read as 64 bits and range-checked before the cast; cut to 32 bits first, 4294967296 would turn
  // into 0 and pass as a character.
  const int64_t value = character->get<int64_t>();
  if (value < 0 || value >= Globals::kCharacterCount)
    throw std::runtime_error(where + ".Character " + std::to_string(value) + " is not a character");
  RescueData rescue{static_cast<Globals::CHARACTERS>(value), {}};
  // A missing ImageUrl and a null one are both accepted and leave the text empty; any other type
  // is an error.
  if (auto url = j.find("ImageUrl"); url != j.end() && !url->is_null()) {
    if (!url->is_string()) throw std::runtime_error(where + ".ImageUrl is not text");
    rescue.ImageUrl = url->get<std::string>();
  }
  return rescue;
}

Profile ParseProfile(const nlohmann::json& j) {
  if (!j.is_object()) throw std::runtime_error("a profile is not an object");
  Profile p;
  auto id = j.find("Id");
  // The type is tested before get, which would otherwise throw the library's own message instead
  // of the one below.
  if (id == j.end() || !id->is_string() || id->get<std::string>().empty())
    throw std::runtime_error("Id is missing or not text");
  p.Id = id->get<std::string>();
  auto rescues = j.find("RescueData");
  if (rescues == j.end() || !rescues->is_array()) throw std::runtime_error("RescueData is not a list");
  // The index goes along so that the message can name the entry, as in RescueData[2].Character.
  for (size_t i = 0; i < rescues->size(); ++i) p.RescueData.push_back(ParseRescue((*rescues)[i], i));
  auto completed = j.find("HasCompletedAllRescues");
  if (completed == j.end() || !completed->is_boolean())
    throw std::runtime_error("HasCompletedAllRescues is not true or false");
  p.HasCompletedAllRescues = completed->get<bool>();
  return p;
}

}  // namespace

std::optional<std::vector<Profile>> ParseProfiles(const std::string& text, std::string& problem) {
  try {
    const nlohmann::json list = nlohmann::json::parse(text);
    // An empty list is refused too, since LoadStoredProfile takes the first profile of the result
    // without a further check.
    if (!list.is_array() || list.empty()) {
      problem = "not a list of profiles";
      return std::nullopt;
    }
    std::vector<Profile> out;
    for (const auto& entry : list) out.push_back(ParseProfile(entry));
    return out;
  } catch (const std::exception& e) {  // parse errors and the field checks above
    problem = e.what();
    return std::nullopt;
  }
}

}  // namespace MFN::Profiles
