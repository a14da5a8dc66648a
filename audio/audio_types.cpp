/*
 * Maps each audio group to a fixed name; a value outside the enumerators also yields "NONE".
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
  return "NONE";
}

}  // namespace FernHall::Audio
