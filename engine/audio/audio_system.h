#pragma once
// AudioSystem: the engine's audio service. It owns the output device, runs
// the audio frame hook ("audio", FramePhase::Effects: the device advances by
// the frame's time, then every source reads its voice's state) and keeps the
// list of live sources. The silent device is the default; the window front
// end switches to the SDL device with UseDevice(CreateSdlAudioDevice()).
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"

namespace Engine {

class AudioSource;

class AudioSystem {
 public:
  // Installs the frame hook once and opens the silent device if no device is
  // open. Sources call it on creation; programs may call it up front.
  static void Install();
  // Closes the current device and opens `device`. If it fails to open, logs
  // "[AudioSystem] ..." with the reason, goes on with the silent device and
  // returns false.
  static bool UseDevice(std::unique_ptr<AudioDevice> device);
  static AudioDevice& Device();
  // The current device when it is the silent one (tests read its capture).
  static SilentAudioDevice* Silent();
  static AudioMixer& Mixer() { return AudioMixer::Get(); }

  // The frame hook body: advance the device, then sync every source.
  static void FrameUpdate();

 private:
  friend class AudioSource;
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
};

}  // namespace Engine
