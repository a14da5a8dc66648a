/*
 * Turns the JSON text of an audio config into an AudioConfig with decoded clips, and hooks that
 * conversion into the asset loader's type registry. Parse works in two phases: it first checks
 * every field and gathers clip paths, then reads and decodes the chosen paths through the caller's
 * read function. A structural error therefore ends the parse before any clip is read. The
 * registered decoders wrap Parse and AudioClip::Decode, passing the error text on as a failed
 * result.
 */
#include "audio/audio_config_loader.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_types.h"
#include "engine/assets/resource_location.h"
#include "engine/core/language.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AudioConfig"};

namespace FernHall::Audio {
namespace {

using nlohmann::json;

// Writes `out` only on success, so a refused value such as 4 or an unknown name leaves the
// caller's group as it was. Names must match the ToString text exactly, including case.
bool ReadGroup(const json& v, AudioGroup& out) {
  if (v.is_number_integer()) {
    int n = v.get<int>();
    if (n < 0 || n > 3) return false;
    out = static_cast<AudioGroup>(n);
    return true;
  }
  if (!v.is_string()) return false;
  for (AudioGroup g : {AudioGroup::MUSIC, AudioGroup::SFX, AudioGroup::VO, AudioGroup::NONE})
    if (v.get<std::string>() == ToString(g)) {
      out = g;
      return true;
    }
  return false;
}

}  // namespace

std::shared_ptr<AudioConfig> AudioConfigLoader::Parse(std::string_view text, const std::string& file,
                                                      const ReadFile& read, std::string& error,
                                                      const std::string& language) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return nullptr;
  }
  if (!doc.is_object()) {
    error = "an audio config must be a JSON object";
    return nullptr;
  }
  auto config = std::make_shared<AudioConfig>();
  // Only the stem is kept: "audio/ui/tap.json" gives "tap".
  config->name = std::filesystem::path(file).stem().string();
  const std::string code = language.empty() ? Engine::Language::Current() : language;
  std::vector<std::string> clips, localClips;
  for (auto& [field, value] : doc.items()) {
    // Lambdas capture a copy of the name: clang before 16 cannot capture structured bindings.
    auto wrong = [&error, name = std::string(field)](const char* expected) {
      // The returned nullptr converts to an empty shared_ptr, so `return wrong(...)` both sets the
      // error and refuses the config.
      error = "field '" + name + "' must be " + expected;
      return nullptr;
    };
    if (field == "audioClips") {
      if (!value.is_array()) return wrong("a list of clip files");
      for (const json& entry : value) {
        if (!entry.is_string()) return wrong("a list of clip files");
        clips.push_back(entry.get<std::string>());
      }
    } else if (field == "localClips") {
      if (!value.is_object()) return wrong("an object of language codes and clip lists");
      for (const auto& [lang, list] : value.items()) {
        if (!list.is_array()) return wrong("an object of language codes and clip lists");
        // Lists of other languages are checked too, so a bad entry in any of them refuses the
        // whole config, though only the list for `code` is kept.
        for (const json& entry : list)
          if (!entry.is_string()) return wrong("an object of language codes and clip lists");
        if (lang == code) localClips = list.get<std::vector<std::string>>();
      }
    } else if (field == "volumeScale") {
      if (!value.is_number()) return wrong("a number");
      config->volumeScale = value.get<float>();
    } else if (field == "group") {
      if (!ReadGroup(value, config->group)) return wrong("MUSIC, SFX, VO, NONE or 0..3");
    } else if (field == "loop" || field == "cannotOverride" || field == "random") {
      if (!value.is_boolean()) return wrong("true or false");
      (field == "loop" ? config->loop : field == "random" ? config->random : config->cannotOverride) = value.get<bool>();
    } else {
      kLog.Warning(file + ": unknown field '" + field + "' ignored");
    }
  }
  // The player's language where the config has it, else English; only the
  // chosen list is decoded.
  if (!localClips.empty()) {
    // The local list replaces audioClips as a whole; the two are not merged. With a missing or
    // empty list for the language, `clips` and the default `local` of EN stay.
    clips = std::move(localClips);
    config->local = AudioLocalFromCode(code);
  }
  for (const std::string& path : clips) {
    auto bytes = read ? read(path) : std::nullopt;
    // This text stands when no bytes came back, since Decode is then not called.
    std::string why = "cannot read it";
    std::shared_ptr<Engine::AudioClip> clip;
    if (bytes) clip = Engine::AudioClip::Decode(std::filesystem::path(path).stem().string(), *bytes, &why);
    if (!clip) kLog.Warning(file + ": clip '" + path + "' skipped: " + why);
    config->audioClips.push_back(std::move(clip));  // a missing entry is dropped on creation
  }
  // Must follow the loop: GetAudioClip picks by index or at random, and a null entry left in the
  // list could be picked. If every clip was skipped, the config is still returned, with an empty
  // list.
  config->OnCreated();
  return config;
}

void AudioConfigLoader::RegisterAssetTypes() {
  // Each type has its own check, so one already registered does not keep the other from being
  // added.
  if (!Engine::AssetTypes::IsRegistered("AudioConfig"))
    Engine::AssetTypes::Register<AudioConfig, AbstractAudioConfig>(
        "AudioConfig", [](const Engine::AssetSource& src) {
          std::string error;
          std::string file = src.location ? src.location->file : src.path;
          // No language is passed, so the one current at decoding time decides the clips; a later
          // language change does not alter a config already decoded.
          auto config = Parse(src.Text(), file,
                              [&src](std::string_view p) { return src.ReadContent(p); }, error);
          return config ? Engine::Decoded<AudioConfig>::Ok(config) : Engine::Decoded<AudioConfig>::Fail(error);
        });
  if (!Engine::AssetTypes::IsRegistered("AudioClip"))
    Engine::AssetTypes::Register<Engine::AudioClip>("AudioClip", [](const Engine::AssetSource& src) {
      std::string error;
      auto clip = Engine::AudioClip::Decode(std::filesystem::path(src.path).stem().string(), src.Bytes(), &error);
      return clip ? Engine::Decoded<Engine::AudioClip>::Ok(clip) : Engine::Decoded<Engine::AudioClip>::Fail(error);
    });
}

}  // namespace FernHall::Audio
