#pragma once
// Completion calls of the services, queued from anywhere on the main thread
// and run in the next frame's asset-completion phase, so a caller never sees
// its callback run inside the call that started the work.
#include <functional>

namespace Engine::detail {

class ServiceCalls {
 public:
  static void Post(std::function<void()> call);
  // Installs the frame-phase hook (also done by the first Post).
  static void Install();
  // Runs the calls queued so far; calls they post wait for the next frame.
  static void RunPending();
};

}  // namespace Engine::detail
