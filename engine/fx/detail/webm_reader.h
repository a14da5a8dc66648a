#pragma once
// WebmVideo: the video track of a WebM (Matroska) file, read from its bytes:
// the few elements a clip of ours uses (tracks, clusters, simple blocks and
// block groups), every other element skipped by its size. The frames are
// spans into the caller's bytes, in file order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::detail {

struct WebmVideo {
  enum class Codec { Vp8, Vp9 };
  Codec codec = Codec::Vp9;
  int width = 0, height = 0;
  // Nanoseconds per frame as the track states it (0 when it does not), and
  // the time of each frame in seconds on the file's clock.
  uint64_t frameDuration = 0;
  std::vector<std::span<const uint8_t>> frames;
  std::vector<double> times;
  // Frames per second: the stated frame duration, else the step between the
  // first two frames, else 30.
  double FrameRate() const;
};

// Reads the first video track of `bytes` (which must outlive the result).
// On failure returns none and sets `error` to what is wrong. The frame list is
// bounded (kMaxWebmFrames), frame sizes to 4096x4096.
std::optional<WebmVideo> ReadWebm(std::span<const uint8_t> bytes, std::string& error);

inline constexpr size_t kMaxWebmFrames = 100000;

}  // namespace Engine::detail
