#pragma once
// VideoDecoder: reads the VP8 or VP9 video track of one WebM file with
// libvpx, frame by frame, into RGBA rows (row 0 at the bottom, as the
// engine's textures are). The file is read whole when opened.
// Owned by a VideoPlayer; closes its file when destroyed or reopened.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Texture2D;
}

namespace Engine::detail {

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens `path`; on failure returns false and puts the reason in `error`.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const;

  // Decodes the next frame into `target` (resized to the video when needed).
  // False at the end of the stream or on a decoding error.
  bool DecodeNext(Texture2D& target);
  // Back to the first frame.
  bool Rewind();

  int Width() const;
  int Height() const;
  // Frames per second of the stream (its average rate, or a guess of it).
  double FrameRate() const;
  // Frames in the stream as the container states it; 0 when unknown.
  int64_t FrameCountHint() const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace Engine::detail
