#include "engine/assets/detail/completion_queue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/detail/worker_pool.h"
#include "engine/core/time.h"

namespace Engine::detail {
namespace {
// Never destroyed: a worker may still post while statics are torn down at exit.
std::vector<std::function<void()>>& MainQueue() {
  static auto* q = new std::vector<std::function<void()>>();
  return *q;
}
std::mutex& WorkerMutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::vector<std::function<void()>>& WorkerQueue() {
  static auto* q = new std::vector<std::function<void()>>();
  return *q;
}
}  // namespace

void PostToCompletion(std::function<void()> action) {
  AssetLoader::Install();
  MainQueue().push_back(std::move(action));
}

void PostFromWorker(std::function<void()> action) {
  std::lock_guard lock(WorkerMutex());
  WorkerQueue().push_back(std::move(action));
}

void RunCompletions() {
  // On a virtual clock (tests, headless runs) a load started in one frame
  // always completes in the next frame's completion step, so runs repeat
  // frame for frame; with the real clock finished loads are taken as they come.
  if (dynamic_cast<VirtualClock*>(&Time::GetClock())) WorkerPool::Get().WaitIdle();
  std::vector<std::function<void()>> fromWorkers;
  {
    std::lock_guard lock(WorkerMutex());
    fromWorkers.swap(WorkerQueue());
  }
  std::vector<std::function<void()>> posted;
  posted.swap(MainQueue());
  for (auto& a : fromWorkers) a();
  for (auto& a : posted) a();
}

void ClearCompletions() {
  std::vector<std::function<void()>> fromWorkers;
  {
    std::lock_guard lock(WorkerMutex());
    fromWorkers.swap(WorkerQueue());
  }
  std::vector<std::function<void()>> posted;
  posted.swap(MainQueue());
  // Destroyed here, outside the lock: they may hold decoded assets.
}

int PostedCount() {
  std::lock_guard lock(WorkerMutex());
  return static_cast<int>(WorkerQueue().size() + MainQueue().size());
}

}  // namespace Engine::detail
