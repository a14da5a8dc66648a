#pragma once
// Completion calls of the services, queued on the main thread or from a
// service's worker thread and run on the main thread in the next frame's
// asset-completion phase, so a caller never sees its callback run inside the
// call that started the work. On a virtual clock the next frame's phase
// first waits for the gallery's save thread, so a save is answered in the
// very next frame there.
#include <functional>

namespace Engine::detail {

class ServiceCalls {
 public:
  // Main thread only: also installs the frame-phase hook.
  static void Post(std::function<void()> call);
  // Any thread; the service must have called Install on the main thread first.
  static void PostFromWorker(std::function<void()> call);
  // Installs the frame-phase hook (also done by the first Post).
  static void Install();
  // Runs the calls queued so far; calls they post wait for the next frame.
  static void RunPending();
};

}  // namespace Engine::detail
