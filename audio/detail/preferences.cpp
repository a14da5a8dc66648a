/*
 * Answers every integer preference lookup with the fallback its caller supplies.
 */
#include "audio/detail/preferences.h"

namespace FernHall::Audio::detail {

int ReadPreferenceInt(const std::string&, int fallback) { return fallback; }

}  // namespace FernHall::Audio::detail
