#include "engine/services/detail/main_thread_calls.h"

#include <mutex>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"
#include "engine/services/detail/gallery_writer.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"ServiceCalls"};

namespace Engine::detail {

namespace {
constexpr const char* kHookName = "Engine.Services";

struct PendingCalls {
  std::mutex mutex;
  std::vector<std::function<void()>> calls;
};

// Never destroyed: a loader thread still finishing a job while the process exits posts into it
// after static destructors have run.
PendingCalls& Pending() {
  static PendingCalls* pending = new PendingCalls;
  return *pending;
}

void Enqueue(std::function<void()> call) {
  PendingCalls& pending = Pending();
  std::lock_guard lock(pending.mutex);
  pending.calls.push_back(std::move(call));
}
}  // namespace

void ServiceCalls::Install() {
  // Calls of one run must not fire into the next (tests reset the engine between runs).
  App::EnsureHook(FramePhase::AssetCompletion, kHookName, &ServiceCalls::RunPending, [] {
    PendingCalls& pending = Pending();
    std::lock_guard lock(pending.mutex);
    pending.calls.clear();
  });
}

void ServiceCalls::Post(std::function<void()> call) {
  Install();
  Enqueue(std::move(call));
}

void ServiceCalls::PostFromWorker(std::function<void()> call) { Enqueue(std::move(call)); }

void ServiceCalls::RunPending() {
  // On a virtual clock (tests, headless runs) a picture handed to the
  // gallery's save thread in one frame is always answered in the next, so
  // runs repeat frame for frame; with the real clock answers come as they come.
  if (dynamic_cast<VirtualClock*>(&Time::GetClock())) GalleryWriter::WaitIdle();
  std::vector<std::function<void()>> due;
  {
    PendingCalls& pending = Pending();
    std::lock_guard lock(pending.mutex);
    due.swap(pending.calls);
  }
  for (auto& call : due) {
    try {
      call();
    } catch (const std::exception& e) {
      kLog.Error(std::string("A completion callback threw: ") + e.what());
    }
  }
}

}  // namespace Engine::detail
