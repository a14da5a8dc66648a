/*
 * Runs the engine frame by frame, calling hooks from a process-wide list between the world's own
 * steps. For each hook phase Tick goes through that list, runs the hooks that match and books the
 * time of each under its name. Reset tears down scenes and world before it runs a separate list of
 * reset steps, while the frame hooks themselves stay installed. None of these lists has a lock.
 */
#include "engine/core/app.h"

#include <algorithm>
#include <vector>

#include "engine/core/detail/world.h"
#include "engine/core/frame_costs.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace Engine {
namespace {
struct HookEntry {
  int id;
  FramePhase phase;
  std::string name;
  App::Hook hook;
};
// Built on the first call, so a registration from another file's static initializer finds a ready
// list.
std::vector<HookEntry>& Hooks() {
  static std::vector<HookEntry> h;
  return h;
}
int s_nextHook = 1;
App::Hook& CloseGuard() {
  static App::Hook guard;
  return guard;
}
std::vector<std::pair<std::string, App::Hook>>& ResetHooks() {
  static std::vector<std::pair<std::string, App::Hook>> h;
  return h;
}

std::vector<std::pair<std::string, std::function<bool()>>>& PendingWork() {
  static std::vector<std::pair<std::string, std::function<bool()>>> w;
  return w;
}

// Works on a copy, so a hook may add or remove hooks while the phase runs. The change counts from
// the next RunPhase: a Render hook added during Input runs in the same frame, an Input hook added
// there waits for the next one, and a hook removed mid-phase by an earlier one still gets its
// call.
void RunPhase(FramePhase phase) {
  auto snapshot = Hooks();
  for (auto& h : snapshot)
    if (h.phase == phase) {
      FrameCosts::Scope cost(h.name);
      h.hook();
    }
}
}  // namespace

int App::AddHook(FramePhase phase, std::string name, Hook hook) {
  int id = s_nextHook++;
  Hooks().push_back({id, phase, std::move(name), std::move(hook)});
  return id;
}

void App::RemoveHook(int id) {
  std::erase_if(Hooks(), [id](const HookEntry& h) { return h.id == id; });
}

bool App::HasHook(const std::string& name) {
  return std::any_of(Hooks().begin(), Hooks().end(), [&](const HookEntry& h) { return h.name == name; });
}

void App::AddResetHook(const std::string& name, Hook hook) {
  for (auto& [n, h] : ResetHooks())
    if (n == name) return;
  ResetHooks().emplace_back(name, std::move(hook));
}

void App::AddPendingWork(const std::string& name, std::function<bool()> pending) {
  for (auto& [n, p] : PendingWork())
    if (n == name) return;
  PendingWork().emplace_back(name, std::move(pending));
}

// Stops at the first entry that reports work, so a callback can't count on being asked every time.
bool App::WorkPending() {
  return std::any_of(PendingWork().begin(), PendingWork().end(), [](const auto& w) { return w.second(); });
}

// The name is looked up across all phases, so a repeat call with a different phase adds nothing.
void App::EnsureHook(FramePhase phase, const std::string& name, Hook step, Hook reset) {
  if (!HasHook(name)) AddHook(phase, name, std::move(step));
  if (reset) AddResetHook(name, std::move(reset));
}

void App::Tick() {
  using FrameCosts::Scope;
  World& world = World::Get();
  FrameCosts::BeginFrame();
  Time::BeginFrame();
  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::AssetCompletion);
  {
    Scope cost("Start and Update");
    world.RunStartsAndUpdates();
  }
  {
    Scope cost("routines and scheduled calls");
    world.ResumeRoutines();
    world.RunScheduledCalls();
  }
  RunPhase(FramePhase::Effects);
  {
    Scope cost("LateUpdate");
    world.RunLateUpdates();
  }
  {
    Scope cost("scene activation");
    SceneManager::ProcessPendingLoads();
  }
  RunPhase(FramePhase::Render);
  {
    Scope cost("end of frame");
    world.ResumeEndOfFrameRoutines();
    world.ProcessDeferredDestroys();
  }
  RunPhase(FramePhase::Present);
}

void App::RunFrames(int frames) {
  for (int i = 0; i < frames && !s_quit; ++i) Tick();
}

bool App::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested before each tick and once after the last, so maxFrames 0 still tests
  // it once without running a frame. A quit request does not end this loop.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Tick();
  }
  return done();
}

void App::SetCloseGuard(Hook guard) { CloseGuard() = std::move(guard); }
bool App::HasCloseGuard() { return static_cast<bool>(CloseGuard()); }

void App::RequestClose() {
  if (CloseGuard())
    CloseGuard()();
  else
    Quit();
}

void App::Reset() {
  SceneManager::Reset();
  World::Get().ProcessDeferredDestroys();
  World::Get().Reset();
  Time::Reset();
  s_quit = false;
  // After the teardown, so nothing its handlers started survives either.
  for (auto& [name, hook] : ResetHooks()) hook();
}

}  // namespace Engine
