#pragma once
// Engine audio: clips (WAV, Ogg Vorbis), sources, the mixer, output devices
// (SDL and silent) and the audio frame hook.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
