/*
 * Turns audio groups into names and converts languages to and from their codes, both directions
 * reading one table so that they cannot disagree.
 */
#include "audio/audio_types.h"

namespace FernHall::Audio {

const char* ToString(AudioGroup group) {
  switch (group) {
    case AudioGroup::MUSIC: return "MUSIC";
    case AudioGroup::SFX: return "SFX";
    case AudioGroup::VO: return "VO";
    case AudioGroup::NONE: return "NONE";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "NONE";
}

namespace {
constexpr std::pair<AudioLocal, const char*> kLocals[] = {{AudioLocal::EN, "en"}, {AudioLocal::CY, "cy"},
                                                          {AudioLocal::ES, "es"}, {AudioLocal::FR, "fr"},
                                                          {AudioLocal::DE, "de"}, {AudioLocal::CA, "ca"}};
}  // namespace

AudioLocal AudioLocalFromCode(std::string_view code) {
  // The match is exact and case-sensitive: "CY" or "cy-GB" gives NONE.
  for (const auto& [local, text] : kLocals)
    if (code == text) return local;
  return AudioLocal::NONE;
}

const char* ToCode(AudioLocal local) {
  for (const auto& [value, text] : kLocals)
    if (value == local) return text;
  return "";
}

}  // namespace FernHall::Audio
