/*
 * Parks a task's coroutine on an asset operation and resumes it from the operation's callbacks.
 */
#include "engine/assets/asset_task.h"

namespace Engine {

void AssetTask::HandleAwaiter::await_suspend(Handle coroutine) {
  auto& promise = coroutine.promise();
  promise.running = false;
  if (promise.abandoned) {
    // Frees the frame, this awaiter included, so no member may be touched afterwards.
    coroutine.destroy();
    return;
  }
  // Resumes once, on completion or on destruction, whichever comes first.
  auto resume = [this, coroutine](const AsyncOperationHandle&) mutable {
    Unsubscribe();
    // Makes Drop() mark the task abandoned instead of destroying an executing frame.
    coroutine.promise().running = true;
    coroutine.resume();
  };
  completedId = handle.OnCompleted(resume);
  destroyedId = handle.OnDestroyed(resume);
}

void AssetTask::HandleAwaiter::Unsubscribe() {
  if (completedId) handle.RemoveCompleted(completedId);
  if (destroyedId) handle.RemoveDestroyed(destroyedId);
  // Zeroed ids turn the later calls from await_resume and the destructor into no-ops.
  completedId = destroyedId = 0;
}

}  // namespace Engine
