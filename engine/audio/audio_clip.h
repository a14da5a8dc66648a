#pragma once
// AudioClip: decoded sound, held in memory as interleaved float samples in
// [-1, 1]. Clips are shared (std::shared_ptr) between the configs that list
// them and the sources and mixer voices that play them; a clip dies with its
// last holder. Immutable once created, so the mixer thread may read it freely.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class AudioClip : public Object {
 public:
  // `samples` holds frames x channels interleaved values. Channels 1 or 2,
  // frequency in Hz (> 0); anything else yields none.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<float> samples);
  // Decodes WAV (PCM 8/16/24/32-bit, float 32/64) or Ogg Vorbis, told apart by
  // their first bytes. On failure returns none and sets `error` to the reason.
  static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes,
                                           std::string* error = nullptr);
  // Reads and decodes a file; the clip is named after the file's stem.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string* error = nullptr);

  int Channels() const { return m_channels; }
  int Frequency() const { return m_frequency; }  // Hz
  int64_t Samples() const { return m_frames; }   // frames (samples per channel)
  float Length() const { return static_cast<float>(static_cast<double>(m_frames) / m_frequency); }  // seconds
  const std::vector<float>& Data() const { return m_data; }

 private:
  AudioClip(int channels, int frequency, std::vector<float> data);
  int m_channels;
  int m_frequency;
  int64_t m_frames;
  std::vector<float> m_data;
};

}  // namespace Engine
