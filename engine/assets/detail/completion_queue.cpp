#include "engine/assets/detail/completion_queue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/assets/asset_loader.h"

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
