#pragma once
// AudioMixer: sums the playing voices into an interleaved stereo float
// buffer at the output device's rate. One process-wide mixer; the device
// pulls from it (the SDL device on its own thread, the silent device on the
// main thread once per frame), so every voice operation takes the lock.
// Each AudioSource owns one voice; a voice lives until its source is destroyed.
//
// Voices are summed per bus (effects, music, voice); the music bus is ducked
// while a voice line sounds and can be held silent. The master bus scales
// the sum by a headroom gain and runs a peak limiter, so no output sample
// ever exceeds the ceiling, however many sounds overlap.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine {

// Which bus a voice is summed on.
enum class AudioBus : uint8_t { Effects = 0, Music = 1, Voice = 2 };

namespace detail {
struct Voice {
  std::shared_ptr<const AudioClip> clip;
  int64_t position = 0;   // frame of the clip
  double fraction = 0;    // sub-frame position, for resampled clips
  float volume = 1;       // target gain, 0..1
  float gain = 1;         // gain reached at the end of the last mix (ramps towards volume)
  bool loop = false;
  bool playing = false;
  AudioBus bus = AudioBus::Effects;
};
}  // namespace detail

class AudioMixer {
 public:
  using VoiceHandle = std::shared_ptr<detail::Voice>;
  static constexpr int kChannels = 2;

  // The master bus and the music duck. Times are in seconds, gains linear.
  struct MasterSettings {
    float headroom = 0.7f;       // gain on the sum of the buses (about -3 dB)
    float ceiling = 0.94f;       // no output sample beyond this (about -0.5 dBFS)
    float release = 0.15f;       // limiter gain recovery time
    float duckGain = 0.4f;       // music gain while a voice line sounds (about -8 dB)
    float duckAttack = 0.08f;    // time to reach the duck
    float duckRelease = 0.6f;    // time to come back after the line
    // Plain sums, for tests of the voice path: unity gain, no limiter, no duck.
    static MasterSettings Unity() { return {1.0f, 1e9f, 0.15f, 1.0f, 0.08f, 0.6f}; }
  };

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
  void SetBus(const VoiceHandle& voice, AudioBus bus);

  // A gain on a whole bus, reached smoothly (0 holds it silent, 1 is normal).
  void SetBusGain(AudioBus bus, float gain);
  float BusGain(AudioBus bus) const;
  void SetMasterSettings(const MasterSettings& settings);
  MasterSettings Master() const;
  // The music duck's current gain (1: not ducked).
  float DuckGain() const;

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
  static constexpr int kBuses = 3;
  static void MixVoice(detail::Voice& v, float* out, int frames, int outRate);
  // Sums the buses into `out` with the music duck and hold, then the master gain and limiter.
  void MixMaster(float* out, int frames, bool voiceSounds);
  mutable std::mutex m_mutex;
  std::vector<VoiceHandle> m_voices;
  int m_sampleRate = 48000;
  MasterSettings m_master;
  std::vector<float> m_busBuffers[kBuses];
  float m_busTarget[kBuses] = {1, 1, 1};  // SetBusGain's targets
  float m_busGain[kBuses] = {1, 1, 1};    // gains reached so far
  float m_duck = 1;                       // music duck gain reached so far
  float m_limiterEnvelope = 0;            // peak the limiter is holding down
};

}  // namespace Engine
