#pragma once
// The one place the audio system reads the preferences store.
#include <string>

namespace FernHall::Audio::detail {

// The integer stored under `key`, or `fallback` when there is none.
int ReadPreferenceInt(const std::string& key, int fallback);

}  // namespace FernHall::Audio::detail
