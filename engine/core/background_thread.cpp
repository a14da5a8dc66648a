#include "engine/core/background_thread.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {

void LowerThisThreadsPriority() {
#ifdef __EMSCRIPTEN__
  // A browser's workers have no priorities to set.
#else
  // On Linux a thread has a nice value of its own, set through its thread id.
  // Ten steps nicer gets about a tenth of a core that the frame's thread also
  // wants. A refusal leaves the thread as it was, which is still correct.
  constexpr int kSteps = 10;
  const id_t thread = id_t(::syscall(SYS_gettid));
  errno = 0;
  const int now = ::getpriority(PRIO_PROCESS, thread);
  if (now == -1 && errno != 0) return;
  ::setpriority(PRIO_PROCESS, thread, now + kSteps > 19 ? 19 : now + kSteps);
#endif
}

bool CanStartThreads() {
#ifdef __EMSCRIPTEN__
  static const bool isolated = EM_ASM_INT({ return self.crossOriginIsolated ? 1 : 0; }) != 0;
  return isolated;
#else
  return true;
#endif
}

}  // namespace Engine
