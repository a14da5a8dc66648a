#pragma once
// Work for the main thread's asset completion step: actions posted from the
// main thread (late completion callbacks, requests that fail without
// loading) and decode results posted by the workers.
#include <functional>

namespace Engine::detail {

// Main thread only. Runs in the next completion step (installs the hook).
void PostToCompletion(std::function<void()> action);
// Thread-safe: from the workers.
void PostFromWorker(std::function<void()> action);
// Runs what was posted before this call (worker results first). Actions
// posted while it runs wait for the next step.
void RunCompletions();
// Drops everything posted (Reset).
void ClearCompletions();
// Actions waiting (both queues).
int PostedCount();

}  // namespace Engine::detail
