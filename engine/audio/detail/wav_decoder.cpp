// RIFF/WAVE decoding: walks the chunks with bounds checks, takes the first
// "fmt " and "data" chunks and converts the samples to float.
#include <cstring>

#include "engine/audio/detail/decoders.h"

namespace Engine::detail {
namespace {

// Reads little-endian byte by byte, so the pointer needs no alignment. The top byte is made
// unsigned before its shift, since values from 0x80 up would not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Integers are divided by 2^(bits - 1), which gives -1 up to just below 1. The caller must have
// checked format and width: a float that is not 32 bits wide is read as 8 bytes, and an unlisted
// integer width as 4.
float Sample(const uint8_t* p, uint16_t format, int bits) {
  if (format == kFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    double d;
    std::memcpy(&d, p, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word so that the shift back extends the sign: 00 00 80
      // becomes 0x80000000, then -8388608, which returns -1.0.
      int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24)) >> 8;
      return v / 8388608.0f;
    }
    default: return static_cast<int32_t>(U32(p)) / 2147483648.0f;
  }
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* data = nullptr;
  uint64_t dataSize = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    uint64_t size = U32(chunk + 4);
    uint64_t available = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
      // A format chunk that runs past the end cannot be used, so the walk stops and the check
      // after the loop reports it.
      if (size > available) break;
      fmt = chunk + 8;
      fmtSize = static_cast<uint32_t>(size);
    } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
      data = chunk + 8;
      dataSize = size > available ? available : size;  // a truncated data chunk keeps what is there
    }
    // A 5-byte chunk advances by 8 + 5 + 1 = 14. Chunks of other kinds are skipped by this same
    // step.
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!fmt || fmtSize < 16) {
    error = "missing or short fmt chunk";
    return false;
  }
  if (!data) {
    error = "missing data chunk";
    return false;
  }
  uint16_t format = U16(fmt);
  int channels = U16(fmt + 2);
  int frequency = static_cast<int>(U32(fmt + 4));
  int bits = U16(fmt + 14);
  if (format == kExtensible) {
    // Requiring 40 bytes keeps the read at offset 24 inside the chunk.
    if (fmtSize < 40) {
      error = "short extensible fmt chunk";
      return false;
    }
    format = U16(fmt + 24);  // first two bytes of the sub-format GUID
  }
  bool pcmOk = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool floatOk = format == kFloat && (bits == 32 || bits == 64);
  if (!pcmOk && !floatOk) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return false;
  }
  if (channels < 1 || channels > 2) {
    error = "unsupported channel count " + std::to_string(channels);
    return false;
  }
  // The rate was read as unsigned, so values from 2^31 up arrive here negative and are refused.
  if (frequency <= 0 || frequency > 384000) {
    error = "bad sample rate " + std::to_string(frequency);
    return false;
  }
  int frameBytes = channels * bits / 8;
  // Only whole frames count: 1003 bytes of 16-bit stereo give 1003 / 4 = 250 frames, and the last
  // 3 bytes are dropped.
  uint64_t frames = dataSize / frameBytes;
  out.channels = channels;
  out.frequency = frequency;
  out.samples.resize(frames * channels);
  const uint8_t* p = data;
  for (size_t i = 0; i < out.samples.size(); ++i, p += bits / 8) out.samples[i] = Sample(p, format, bits);
  return true;
}

}  // namespace Engine::detail
