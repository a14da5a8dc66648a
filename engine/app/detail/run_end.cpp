/*
 * Brings a run to its end: signals only ask the app to quit, and FinishRun ticks out pending work,
 * up to a frame limit, before it resets the app.
 */
#include "engine/app/detail/run_end.h"

#include <csignal>

#include "engine/core/app.h"
#include "engine/core/log_tag.h"
#include "engine/input/input.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Program"};

namespace Engine::detail {

int FinishRun() {
  Input::ReleaseAll();
  int frames = 0;
  for (; App::WorkPending() && frames < kFinishFrames; ++frames) App::Tick();
  if (App::WorkPending()) kLog.Warning("Work was still pending after " + std::to_string(frames) + " closing frames");
  App::Reset();
  return frames;
}

namespace {
void OnQuitSignal(int) { App::Quit(); }
}  // namespace

void InstallQuitSignals() {
  // The braces zero sa_flags, so SA_RESTART is off and a blocking call may return early with
  // EINTR.
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace Engine::detail
