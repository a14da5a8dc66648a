#include "game/shell/profile.h"

#include <nlohmann/json.hpp>
#include <random>

namespace MFN::Profiles {

std::string NewGuid() {
  // Not the engine's seeded generator: ids must differ between runs that replay the same seed.
  static std::mt19937_64 rng{std::random_device{}()};
  std::uniform_int_distribution<uint64_t> dist;
  uint64_t hi = dist(rng), lo = dist(rng);
  hi = (hi & ~0xF000ull) | 0x4000ull;                     // version 4
  lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);     // RFC 4122 variant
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
  j = nlohmann::json{{"Character", static_cast<int32_t>(r.Character)}, {"ImageUrl", nullptr}};
  if (!r.ImageUrl.empty()) j["ImageUrl"] = r.ImageUrl;
}

void to_json(nlohmann::json& j, const Profile& p) {
  j = nlohmann::json{{"Id", p.Id}, {"RescueData", p.RescueData}, {"HasCompletedAllRescues", p.HasCompletedAllRescues}};
}

}  // namespace MFN::Profiles
