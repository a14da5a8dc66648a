#pragma once
// Format decoders behind AudioClip::Decode. Each fills interleaved floats.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::detail {

struct DecodedAudio {
  int channels = 0;
  int frequency = 0;
  std::vector<float> samples;  // interleaved
};

bool DecodeWav(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);
bool DecodeVorbis(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);

}  // namespace Engine::detail
