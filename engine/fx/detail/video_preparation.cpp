#include "engine/fx/detail/video_preparation.h"

#include <algorithm>

#include "engine/assets/detail/worker_pool.h"

namespace Engine::detail {

std::shared_ptr<VideoPreparation> VideoPreparation::Start(std::string path) {
  auto preparation = std::make_shared<VideoPreparation>(std::move(path));
  // The job keeps the preparation alive: a player that forgets it (stopped,
  // given another clip, destroyed) leaves the worker's result to be dropped.
  WorkerPool::Get().Submit([preparation] { preparation->RunIfQueued(); });
  return preparation;
}

void VideoPreparation::Finish() {
  RunIfQueued();
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return m_stage == Stage::Done; });
}

void VideoPreparation::RunIfQueued() {
  {
    std::lock_guard lock(m_mutex);
    if (m_stage != Stage::Queued) return;
    m_stage = Stage::Running;
  }
  Work();
  {
    std::lock_guard lock(m_mutex);
    m_stage = Stage::Done;
  }
  m_done.notify_all();
}

void VideoPreparation::Work() {
  auto opened = std::make_unique<VideoDecoder>();
  if (!opened->Open(m_path, error)) return;
  auto first = std::make_unique<Texture2D>(std::max(1, opened->Width()), std::max(1, opened->Height()));
  if (!opened->DecodeNext(*first)) {
    error = "no frame could be decoded";
    return;
  }
  decoder = std::move(opened);
  picture = std::move(first);
}

}  // namespace Engine::detail
