// Ogg Vorbis and WAV clips: any bytes decode to a consistent clip or fail
// with a reason.
#include <cstdlib>
#include <span>

#include "engine/audio/audio_clip.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto clip = Engine::AudioClip::Decode("fuzz", std::span<const uint8_t>(data, size), &error);
  if (!clip && error.empty()) std::abort();
  if (clip && (clip->Channels() <= 0 || clip->Frequency() <= 0 || clip->Samples() < 0)) std::abort();
  return 0;
}
