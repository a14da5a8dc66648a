#pragma once
// Engine::App: one frame of the engine, in this order:
//   1 time   2 input   3 finished asset loads   4 Start, then Update
//   5 routines, then scheduled calls   6 tweens, animators, particles, video, audio
//   7 LateUpdate   8 scene activation   9 rendering
//   10 end-of-frame routines, then deferred destruction   11 present
// Services above the core hook into their phase; the core runs the rest.
#include <atomic>
#include <functional>
#include <string>

namespace Engine {

enum class FramePhase { Input, AssetCompletion, Effects, Render, Present };

class App {
 public:
  using Hook = std::function<void()>;
  // Hooks of one phase run in the order they were added. Returns an id.
  static int AddHook(FramePhase phase, std::string name, Hook hook);
  static void RemoveHook(int id);
  static bool HasHook(const std::string& name);
  // Services with process-wide state (input, tweens, ...) register a reset
  // here once, so App::Reset leaves no state of one run behind for the next.
  // A second registration under the same name is ignored.
  static void AddResetHook(const std::string& name, Hook hook);
  // The lazy install of a service: adds `step` to `phase` under `name` unless
  // a hook of that name exists, and `reset` (if any) as its reset step.
  static void EnsureHook(FramePhase phase, const std::string& name, Hook step, Hook reset = {});

  // Work that must not be cut off when the program ends (a line still open,
  // a save that is due): `pending` says whether some is left. The runners
  // keep running frames at the end of a run while any is. A second
  // registration under the same name is ignored.
  static void AddPendingWork(const std::string& name, std::function<bool()> pending);
  static bool WorkPending();

  static void Tick();
  static void RunFrames(int frames);
  // Ticks until `done` is true or `maxFrames` ran; returns whether it became true.
  static bool RunUntil(const std::function<bool()>& done, int maxFrames);

  // Also safe from a signal handler.
  static void Quit() { s_quit.store(true); }
  // A close asked for from inside the game (the window's close button,
  // Alt+F4): with a guard set (the kiosk lock's parent gate) the guard runs
  // and decides, calling Quit once passed; without one the run ends. Signals
  // from outside still end the run through Quit.
  static void SetCloseGuard(Hook guard);
  static bool HasCloseGuard();
  static void RequestClose();
  static bool QuitRequested() { return s_quit.load(); }
  // Unloads every scene and forgets routines, calls and time (tests, shutdown).
  static void Reset();

 private:
  static inline std::atomic<bool> s_quit{false};
};

}  // namespace Engine
