#pragma once
// Reading audio data assets. AudioConfig JSON:
//   { "audioClips": ["audio/clips/tap.wav", ...],   clip files under the content root
//     "volumeScale": 1.0, "group": "SFX",           group by name or number 0..3
//     "loop": false, "cannotOverride": false, "random": false,
//     "localClips": {"cy": ["audio/cy/hello.ogg"], ...} }  the clips in other languages
// A config loads the clips of the player's language when it lists them in
// localClips, else its audioClips (English): only those are decoded.
// Every field is optional (defaults as in AudioConfig). Broken structure or
// a wrong type refuses the asset; an unknown field, or a clip that cannot be
// read or decoded, is logged and skipped.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_config.h"

namespace FernHall::Audio {

class AudioConfigLoader {
 public:
  // Reads a content file by its path relative to the content root.
  using ReadFile = std::function<std::optional<std::vector<uint8_t>>(std::string_view relativePath)>;
  // `file` names the asset in log lines and error texts; the config is named after its stem.
  // `language` is a code ("cy"); "" is the one in use (Engine::Language::Current).
  static std::shared_ptr<AudioConfig> Parse(std::string_view json, const std::string& file, const ReadFile& read,
                                            std::string& error, const std::string& language = "");
  // Registers "AudioConfig" (AudioConfig, also handed out as AbstractAudioConfig)
  // and "AudioClip" (Engine::AudioClip) with the asset loader's type registry.
  // Called by every channel before it loads; calling it again does nothing.
  static void RegisterAssetTypes();
};

}  // namespace FernHall::Audio
