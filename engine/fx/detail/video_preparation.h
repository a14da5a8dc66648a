#pragma once
// VideoPreparation: opens one clip and decodes its first frame, once, on
// whichever thread reaches it first: one of the asset loader's workers it was
// handed to, or the thread that needs the result, which then does the work
// itself instead of waiting behind queued decodes (and so also where no
// worker ever runs). Nothing here logs or raises events: the player that
// takes the result does, on the main thread, when it asks for it.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/fx/detail/video_decoder.h"
#include "engine/render/texture2d.h"

namespace Engine::detail {

class VideoPreparation {
 public:
  explicit VideoPreparation(std::string path) : m_path(std::move(path)) {}
  VideoPreparation(const VideoPreparation&) = delete;
  VideoPreparation& operator=(const VideoPreparation&) = delete;

  // A preparation of `path` already queued on the loader's workers.
  static std::shared_ptr<VideoPreparation> Start(std::string path);

  // Does the work here unless a worker has begun it, then waits for its end.
  // Afterwards either `decoder` is open on the clip with `picture` holding
  // its first frame, or `error` says why not.
  void Finish();

  std::unique_ptr<VideoDecoder> decoder;
  std::unique_ptr<Texture2D> picture;
  std::string error;

 private:
  enum class Stage { Queued, Running, Done };
  // Runs the work when nobody has begun it yet.
  void RunIfQueued();
  void Work();

  const std::string m_path;
  std::mutex m_mutex;
  std::condition_variable m_done;
  Stage m_stage = Stage::Queued;
};

}  // namespace Engine::detail
