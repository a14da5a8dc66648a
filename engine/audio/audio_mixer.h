#pragma once
// AudioMixer: sums the playing voices into an interleaved stereo float
// buffer at the output device's rate. One process-wide mixer; the device
// pulls from it (the SDL device on its own thread, the silent device on the
// main thread once per frame), so every voice operation takes the lock.
// Each AudioSource owns one voice; a voice lives until its source is destroyed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine {

namespace detail {
struct Voice {
  std::shared_ptr<const AudioClip> clip;
  int64_t position = 0;   // frame of the clip
  double fraction = 0;    // sub-frame position, for resampled clips
  float volume = 1;       // target gain, 0..1
  float gain = 1;         // gain reached at the end of the last mix (ramps towards volume)
  bool loop = false;
  bool playing = false;
};
}  // namespace detail

class AudioMixer {
 public:
  using VoiceHandle = std::shared_ptr<detail::Voice>;
  static constexpr int kChannels = 2;

  // The mixer every source and device uses.
  static AudioMixer& Get();

  int SampleRate() const;
  void SetSampleRate(int hz);

  VoiceHandle CreateVoice();
  void DestroyVoice(const VoiceHandle& voice);

  // Voice commands (main thread).
  void SetClip(const VoiceHandle& voice, std::shared_ptr<const AudioClip> clip);
  void SetLoop(const VoiceHandle& voice, bool loop);
  void SetVolume(const VoiceHandle& voice, float volume);
  // Starts from `seconds` into the clip; a clip-less voice stays silent.
  void Play(const VoiceHandle& voice, double seconds);
  void Stop(const VoiceHandle& voice);
  void Seek(const VoiceHandle& voice, double seconds);

  struct VoiceState {
    bool playing = false;
    double seconds = 0;  // position in the clip
  };
  VoiceState State(const VoiceHandle& voice) const;

  // Device side: writes `frames` stereo frames (2 x frames floats) of the
  // mixed voices into `out`, advancing every playing voice. A voice that
  // reaches the end of its clip without looping stops and rewinds to 0.
  void Mix(float* out, int frames);

  int VoiceCount() const;
  int PlayingCount() const;

 private:
  static void MixVoice(detail::Voice& v, float* out, int frames, int outRate);
  mutable std::mutex m_mutex;
  std::vector<VoiceHandle> m_voices;
  int m_sampleRate = 48000;
};

}  // namespace Engine
