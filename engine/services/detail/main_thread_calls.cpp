#include "engine/services/detail/main_thread_calls.h"

#include <vector>

#include "engine/core/app.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"ServiceCalls"};

namespace Engine::detail {

namespace {
constexpr const char* kHookName = "Engine.Services";

std::vector<std::function<void()>>& Pending() {
  static std::vector<std::function<void()>> calls;
  return calls;
}
}  // namespace

void ServiceCalls::Install() {
  // Calls of one run must not fire into the next (tests reset the engine between runs).
  App::EnsureHook(FramePhase::AssetCompletion, kHookName, &ServiceCalls::RunPending, [] { Pending().clear(); });
}

void ServiceCalls::Post(std::function<void()> call) {
  Install();
  Pending().push_back(std::move(call));
}

void ServiceCalls::RunPending() {
  std::vector<std::function<void()>> due;
  due.swap(Pending());
  for (auto& call : due) {
    try {
      call();
    } catch (const std::exception& e) {
      kLog.Error(std::string("A completion callback threw: ") + e.what());
    }
  }
}

}  // namespace Engine::detail
