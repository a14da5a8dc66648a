#pragma once
// The game's audio: the audio manager, its pooled channels, audio configs.
#include "audio/audio_channel.h"
#include "audio/audio_config.h"
#include "audio/audio_config_loader.h"
#include "audio/audio_manager.h"
#include "audio/audio_test_controls.h"
#include "audio/audio_test_scene.h"
#include "audio/audio_types.h"
#include "audio/voice_captions.h"
