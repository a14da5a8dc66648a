// Ogg Vorbis decoding through libvorbisfile, reading from memory.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/detail/decoders.h"

namespace Engine::detail {
namespace {

struct MemoryStream {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

// Works like fread: copies at most size * count bytes of what is left and returns the number of
// whole items, so 0 marks the end. Seek and this function keep `at` within the buffer, which stops
// the subtraction from wrapping.
size_t Read(void* dst, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  size_t want = size * count;
  size_t n = std::min(want, s->bytes.size() - s->at);
  std::memcpy(dst, s->bytes.data() + s->at, n);
  s->at += n;
  return size ? n / size : 0;
}

// A target outside the buffer returns -1 and leaves `at` unchanged. The end itself is a valid
// target, because libvorbisfile seeks there to learn the stream's length.
int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(s->at) : static_cast<int64_t>(s->bytes.size());
  int64_t to = base + offset;
  if (to < 0 || to > static_cast<int64_t>(s->bytes.size())) return -1;
  s->at = static_cast<size_t>(to);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

}  // namespace

bool DecodeVorbis(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error) {
  MemoryStream stream{bytes};
  // With no close callback the bytes stay the caller's; ov_clear frees the decoder's own state
  // only.
  ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  OggVorbis_File file;
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
    error = "not a readable Ogg Vorbis stream";
    return false;
  }
  vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    error = info ? "unsupported channel count " + std::to_string(info->channels) : "missing stream info";
    ov_clear(&file);
    return false;
  }
  out.channels = info->channels;
  out.frequency = static_cast<int>(info->rate);
  out.samples.clear();
  ogg_int64_t total = ov_pcm_total(&file, -1);
  // The total is negative on error, so it only sizes the reserve; the loop below finds the real
  // length.
  if (total > 0) out.samples.reserve(static_cast<size_t>(total) * out.channels);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // Hands out one array per channel, owned by the decoder, so the samples are copied before the
    // next call.
    long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      if (frames == OV_HOLE) continue;  // a gap in the stream: keep what follows
      error = "corrupt Vorbis data";
      ov_clear(&file);
      return false;
    }
    // A chained stream may change its layout; keep the first section's.
    const vorbis_info* now = ov_info(&file, section);
    // A section with fewer channels repeats its last one: mono after a stereo start gives min(1,
    // 0) = 0 for the right side, so both sides get channel 0. Extra channels are dropped.
    int channels = now && now->channels > 0 ? std::min(out.channels, now->channels) : out.channels;
    for (long f = 0; f < frames; ++f)
      for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[std::min(c, channels - 1)][f]);
  }
  ov_clear(&file);
  return true;
}

}  // namespace Engine::detail
