#pragma once
// Output devices pull mixed sound from the AudioMixer. The SDL device plays
// to the sound card from SDL's audio thread; the silent device mixes on the
// main thread once per frame by the engine's clock and throws the result
// away (or keeps it for inspection), so headless runs end clips, fades and
// chains at the same frame every time.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioMixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts pulling from `mixer`; may change the mixer's sample rate to what
  // the hardware accepted. On failure returns false and sets `error`.
  virtual bool Open(AudioMixer& mixer, std::string* error) = 0;
  virtual void Close() = 0;
  // Called once per frame from the audio frame hook with that frame's
  // unscaled seconds; frame-driven devices mix here.
  virtual void Advance(double seconds) { (void)seconds; }
  virtual const char* Name() const = 0;
};

class SilentAudioDevice : public AudioDevice {
 public:
  explicit SilentAudioDevice(int sampleRate = 48000) : m_sampleRate(sampleRate) {}
  bool Open(AudioMixer& mixer, std::string* error) override;
  void Close() override { m_mixer = nullptr; }
  void Advance(double seconds) override;
  const char* Name() const override { return "silent"; }

  // Keeps the most recent `maxFrames` mixed stereo frames (0 turns it off).
  void SetCapture(size_t maxFrames);
  // Captured interleaved stereo samples, oldest first.
  const std::vector<float>& Captured() const { return m_captured; }
  void ClearCapture() { m_captured.clear(); }
  int64_t MixedFrames() const { return m_mixedFrames; }

 private:
  AudioMixer* m_mixer = nullptr;
  int m_sampleRate;
  double m_pending = 0;  // frames owed to the clock but not yet mixed (< 1)
  int64_t m_mixedFrames = 0;
  size_t m_captureFrames = 0;
  std::vector<float> m_captured;
  std::vector<float> m_scratch;
};

// The sound card through SDL2 (stereo float). Defined in the only file that includes SDL.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice();

}  // namespace Engine
