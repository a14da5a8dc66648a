#pragma once
// VideoPlayer: plays a video file into a texture on the engine clock. Frame
// n of a clip shows once n / frame-rate seconds of play have passed, so a run
// on the virtual clock shows the same frame in the same engine frame every
// time. Frames are decoded on the main thread in the effects phase (the
// first one may be decoded ahead on a worker, see PrepareAhead); the
// current frame is in Texture() and, when a target texture is set, copied
// into it (scaled to its size). A file that cannot be played logs one
// line, raises ErrorReceived and leaves the player stopped.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace Engine {

namespace detail {
class VideoDecoder;
class VideoPreparation;
}

// A video file the player can be given; a plain value.
struct VideoClip {
  std::string originalPath;  // file path (absolute, or relative to the working folder)
  std::string name;          // for logs and tools; the file name when empty
  bool IsSet() const { return !originalPath.empty(); }
};

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // Installs the effects-phase hook (also done by the first Play).
  static void Install();

  // The source; changing it stops playback of the old one.
  const VideoClip& Clip() const { return m_clip; }
  void SetClip(const VideoClip& clip);
  const std::string& Url() const { return m_clip.originalPath; }
  void SetUrl(const std::string& path) { SetClip(VideoClip{path, {}}); }

  bool IsLooping() const { return m_looping; }
  void SetLooping(bool looping) { m_looping = looping; }
  // Starts playing whenever the component is activated.
  bool PlayOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

  // Where frames are copied besides Texture(), scaled to its size: a render
  // texture (created when needed) or a Texture2D that a UI image shows; none to only decode.
  Engine::Texture* TargetTexture() const { return m_target.Get(); }
  void SetTargetTexture(Engine::Texture* target);
  // The current frame (none until the first frame has been decoded).
  Texture2D* Texture() const { return m_texture.get(); }

  // Opens the source and decodes its first frame; raises PrepareCompleted.
  // Returns false (logged, ErrorReceived raised) when it cannot be played.
  bool Prepare();
  // Starts the work of Prepare (open, read, decode the first frame) on a
  // worker thread, so that a later Prepare or Play takes the result without
  // decoding in its frame. Everything Prepare reports (the log line, events,
  // the picture) still happens in Prepare, so the outcome and the frame it
  // shows in are the same as without this. Nothing when already prepared or
  // preparing, or where no thread can start; changing the clip, Stop or
  // destruction drop the work.
  void PrepareAhead();
  // Starts or resumes playback (preparing first when needed).
  void Play();
  void Pause();
  // Ends playback, closes the file and rewinds to before the first frame.
  void Stop();

  bool IsPrepared() const { return m_prepared; }
  bool IsPlaying() const { return m_playing; }
  bool IsPaused() const { return m_paused; }
  // Index of the frame shown (-1 before the first).
  int64_t Frame() const { return m_frame; }
  // Seconds of play since the start of the current pass through the clip.
  double Time() const { return m_time; }
  double FrameRate() const;
  int Width() const;
  int Height() const;
  // Frames in the clip once it has been played to its end; otherwise what the file states (0: unknown).
  int64_t FrameCount() const;

  // Advances playback by `seconds` (the effects hook does this every frame).
  void Step(double seconds);

  Event<VideoPlayer*> PrepareCompleted;
  // Raised when the clip reaches its end (also on every loop).
  Event<VideoPlayer*> LoopPointReached;
  Event<VideoPlayer*, const std::string&> ErrorReceived;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Fail(const std::string& reason);
  bool DecodeNext();
  void CopyToTarget();

  VideoClip m_clip;
  bool m_looping = false;
  bool m_playOnAwake = false;
  Ref<Engine::Texture> m_target;
  std::unique_ptr<Texture2D> m_texture;
  std::unique_ptr<detail::VideoDecoder> m_decoder;
  std::shared_ptr<detail::VideoPreparation> m_ahead;  // of m_clip, until Prepare takes it
  bool m_prepared = false;
  bool m_playing = false;
  bool m_paused = false;
  int64_t m_frame = -1;
  int64_t m_knownFrameCount = 0;  // set once the end has been seen
  double m_time = 0;
};

}  // namespace Engine
