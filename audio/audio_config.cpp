#include "audio/audio_config.h"

#include <algorithm>

#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AudioConfig"};

namespace FernHall::Audio {

void AudioConfig::OnCreated() { std::erase(audioClips, nullptr); }

std::shared_ptr<Engine::AudioClip> AudioConfig::GetAudioClip(int playCount) const {
  const int n = static_cast<int>(audioClips.size());
  if (n == 0) {
    kLog.Info("No audio clips: " + name);
    return nullptr;
  }
  if (n == 1) return audioClips[0];
  if (random) return audioClips[std::uniform_int_distribution<int>(0, n - 1)(s_random())];
  // The channel keeps playCount in range; clamp anyway so a stale count cannot index past the end.
  return audioClips[std::clamp(playCount, 0, n - 1)];
}

std::mt19937& AudioConfig::s_random() {
  static std::mt19937 generator;
  return generator;
}

}  // namespace FernHall::Audio
