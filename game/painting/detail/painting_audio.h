#pragma once
// Plays the activity's sounds through the audio manager; an unset key or a
// missing audio manager plays nothing.
#include <functional>

#include "engine/assets/asset_key.h"

namespace MFN::Painting::detail {

void PlaySfx(const Engine::AssetKey& key);
void PlayVo(const Engine::AssetKey& key, float delay = 0, std::function<void()> onComplete = {});
void PlayMusic(const Engine::AssetKey& key);

}  // namespace MFN::Painting::detail
