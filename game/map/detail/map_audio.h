#pragma once
// Sound helpers of the map's pieces: play through the audio manager when it
// exists and the key is set, so a piece without a sound stays silent.
#include <vector>

#include "audio/audio_manager.h"

namespace MFN::Map::detail {

inline void PlaySfx(const Engine::AssetKey& key, float delay = 0) {
  auto* audio = FernHall::Audio::AudioManager::Instance();
  if (audio && key.IsSet()) audio->PlaySFX(key, delay);
}

inline void PlayVo(const Engine::AssetKey& key, float delay = 0) {
  auto* audio = FernHall::Audio::AudioManager::Instance();
  if (audio && key.IsSet()) audio->PlayVO(key, delay);
}

}  // namespace MFN::Map::detail
