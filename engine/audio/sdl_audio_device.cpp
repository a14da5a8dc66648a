// The only file that talks to SDL's audio API.
#include <SDL.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"

namespace Engine {
namespace {

class SdlAudioDevice : public AudioDevice {
 public:
  ~SdlAudioDevice() override { Close(); }

  bool Open(AudioMixer& mixer, std::string* error) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;  // ~21 ms at 48 kHz
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = &mixer;
    // Only the rate may differ from the request. SDL converts the rest, so the callback can rely
    // on stereo floats.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
      if (error) *error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // SDL opens the device paused, so the mixer knows the real rate before the first callback
    // pulls from it.
    mixer.SetSampleRate(have.freq);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
  }

  void Close() override {
    // A second call, such as the destructor's after an explicit Close, ends here, so each
    // successful Open is matched by one SDL_QuitSubSystem.
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* Name() const override { return "sdl"; }

 private:
  static void SDLCALL Callback(void* userdata, Uint8* stream, int len) {
    // The length is in bytes and a stereo float frame takes 8, so 8192 bytes make 1024 frames.
    int frames = len / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream), frames);
  }
  SDL_AudioDeviceID m_device = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace Engine
