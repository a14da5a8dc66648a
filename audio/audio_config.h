#pragma once
// AudioConfig: an authored data asset describing one sound (its clips,
// volume scale, group, looping, override and random flags). Loaded through
// the asset loader by key ("AudioConfig" in the catalog) and shared by the
// channels that play it; freed with the last handle that loaded it.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_types.h"
#include "engine/audio/audio_clip.h"

namespace FernHall::Audio {

// Base type of audio data assets.
class AbstractAudioConfig {
 public:
  virtual ~AbstractAudioConfig() = default;
};

class AudioConfig : public AbstractAudioConfig {
 public:
  std::vector<std::shared_ptr<Engine::AudioClip>> audioClips;  // the clips this sound may play
  float volumeScale = 1;                                       // times the switch volume (0 or 1)
  AudioGroup group = AudioGroup::MUSIC;                        // which switch sets the volume
  bool loop = false;                                           // never ends on its own
  bool cannotOverride = false;                                 // a playing voice-over with it is not interrupted
  bool random = false;                                         // with two or more clips, pick one at random
  std::string name;                                            // the asset's name (its file's stem)
  AudioLocal local = AudioLocal::EN;                           // the language its clips speak

  const std::vector<std::shared_ptr<Engine::AudioClip>>& AudioClips() const { return audioClips; }
  float VolumeScale() const { return volumeScale; }
  AudioGroup Group() const { return group; }
  bool Loop() const { return loop; }
  bool CannotOverride() const { return cannotOverride; }

  // The creation step: drops missing entries from audioClips.
  void OnCreated();
  // The clip for the play numbered `playCount` of its key: none (with an
  // information line) without clips; the only clip; a random one; or the
  // clip at `playCount`.
  std::shared_ptr<Engine::AudioClip> GetAudioClip(int playCount) const;

  // One generator shared by every config, default-seeded once.
  static std::mt19937& s_random();
};

}  // namespace FernHall::Audio
