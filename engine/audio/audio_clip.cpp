/*
 * Builds clips from raw samples, encoded bytes or a file. LoadFile reads the bytes and passes them
 * to Decode, which picks a decoder by the leading bytes and hands its output to Create, where the
 * format limits are enforced.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>
#include <filesystem>

#include "engine/audio/detail/decoders.h"
#include "engine/core/files.h"

namespace Engine {

// Needs channels above zero. The frame count is taken before data is moved away, which relies on
// m_frames being declared before m_data. Seven stereo samples give 3 frames, and the resize keeps
// 6 values.
AudioClip::AudioClip(int channels, int frequency, std::vector<float> data)
    : m_channels(channels), m_frequency(frequency), m_frames(static_cast<int64_t>(data.size()) / channels),
      m_data(std::move(data)) {
  m_data.resize(static_cast<size_t>(m_frames) * channels);  // drop a trailing partial frame
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
  // Refused before construction, since the constructor divides by channels and Length divides by
  // the frequency.
  if (channels < 1 || channels > 2 || frequency <= 0) return nullptr;
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<AudioClip> clip(new AudioClip(channels, frequency, std::move(samples)));
  clip->SetName(std::move(name));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> bytes, std::string* error) {
  detail::DecodedAudio decoded;
  std::string why;
  bool ok = false;
  // The size test comes first so that memcmp never reads past a shorter buffer.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
    ok = detail::DecodeWav(bytes, decoded, why);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
    ok = detail::DecodeVorbis(bytes, decoded, why);
  else
    why = bytes.empty() ? "empty file" : "unknown audio format (expected WAV or Ogg Vorbis)";
  if (!ok) {
    if (error) *error = why;
    return nullptr;
  }
  return Create(std::move(name), decoded.channels, decoded.frequency, std::move(decoded.samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  std::string why;
  auto bytes = Files::ReadBytes(path, &why);
  if (!bytes) {
    if (error) *error = "cannot read file: " + why;
    return nullptr;
  }
  return Decode(std::filesystem::path(path).stem().string(), *bytes, error);
}

}  // namespace Engine
