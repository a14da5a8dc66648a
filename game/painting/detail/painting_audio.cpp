/*
 * Passes sound requests to the shared audio manager, dropping those whose key is unset.
 */
#include "game/painting/detail/painting_audio.h"

#include "audio/audio_manager.h"

namespace MFN::Painting::detail {

using FernHall::Audio::AudioManager;

void PlaySfx(const Engine::AssetKey& key) {
  if (key.IsSet() && AudioManager::HasInstance()) AudioManager::Instance()->PlaySFX(key);
}

// When the line cannot play, onComplete runs inside this call and the delay is not waited for, so
// callers must be ready for it before PlayVo returns.
void PlayVo(const Engine::AssetKey& key, float delay, std::function<void()> onComplete) {
  if (!key.IsSet() || !AudioManager::HasInstance()) {
    // Nothing to wait for: a line that cannot play is over at once.
    if (onComplete) onComplete();
    return;
  }
  if (onComplete)
    AudioManager::Instance()->PlayVO(key, delay, std::move(onComplete));
  else
    AudioManager::Instance()->PlayVO(key, delay);
}

void PlayMusic(const Engine::AssetKey& key) {
  if (key.IsSet()) AudioManager::Instance()->PlayMusic(key);
}

}  // namespace MFN::Painting::detail
