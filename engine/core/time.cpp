/*
 * Turns clock readings into frame deltas and running totals in one shared state object. BeginFrame
 * does the advancing and the getters return what it stored, so a new time scale or delta limit
 * shows only from the next BeginFrame.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace Engine {
namespace {

struct TimeState {
  std::shared_ptr<Clock> clock = std::make_shared<VirtualClock>();
  double lastReal = 0;
  bool started = false;
  float delta = 0, unscaledDelta = 0;
  double time = 0, unscaledTime = 0, realtime = 0;
  double levelLoadTime = 0;
  int frameCount = 0;
  float timeScale = 1;
  float maxDelta = 1.0f / 3.0f;
};

TimeState& S() {
  static TimeState s;
  return s;
}

}  // namespace

float Time::DeltaTime() { return S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
float Time::TimeSinceStart() { return static_cast<float>(S().time); }
double Time::TimeAsDouble() { return S().time; }
float Time::RealtimeSinceStartup() { return static_cast<float>(S().realtime); }
float Time::UnscaledTime() { return static_cast<float>(S().unscaledTime); }
int Time::FrameCount() { return S().frameCount; }
float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
float Time::TimeSinceLevelLoad() { return static_cast<float>(S().time - S().levelLoadTime); }
float Time::MaximumDeltaTime() { return S().maxDelta; }
void Time::SetMaximumDeltaTime(float seconds) { S().maxDelta = seconds; }

void Time::SetClock(std::shared_ptr<Clock> clock) {
  auto& s = S();
  s.clock = std::move(clock);
  // Readings of two clocks are unrelated, so the next frame takes a nominal step instead of their
  // difference.
  s.started = false;
}

Clock& Time::GetClock() { return *S().clock; }

void Time::BeginFrame() {
  auto& s = S();
  // Not advanced on the first frame: it reads 0 on a fresh clock, and lastReal is then set one
  // step back.
  if (auto* v = dynamic_cast<VirtualClock*>(s.clock.get()); v && s.started) v->Advance();
  double now = s.clock->Now();
  if (!s.started) {
    s.started = true;
    s.lastReal = now;
    // The first frame has a nominal step so "every frame" code sees motion.
    auto* v = dynamic_cast<VirtualClock*>(s.clock.get());
    s.lastReal = now - (v ? v->Step() : 1.0 / 60.0);
  }
  double raw = std::max(0.0, now - s.lastReal);
  s.lastReal = now;
  s.realtime += raw;
  // Only realtime takes the full step. After a 2 s stall with a limit of 1/3 and a scale of 0.5,
  // realtime grows by 2, unscaledTime by 0.333 and time by 0.167.
  s.unscaledDelta = static_cast<float>(std::min<double>(raw, s.maxDelta));
  s.delta = s.unscaledDelta * s.timeScale;
  s.unscaledTime += s.unscaledDelta;
  s.time += s.delta;
  s.frameCount++;
}

void Time::MarkLevelLoaded() { S().levelLoadTime = S().time; }

void Time::Reset() {
  auto& s = S();
  auto clock = s.clock;
  s = TimeState{};
  s.clock = clock;
}

}  // namespace Engine
