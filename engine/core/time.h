#pragma once
// Frame time. The app advances it once per frame from an injectable clock:
// the real clock for the window, a virtual clock with a fixed step for
// headless runs and tests, so every run is repeatable frame for frame.
#include <chrono>
#include <memory>

namespace Engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started.
  virtual double Now() = 0;
};

class RealClock : public Clock {
 public:
  RealClock() : m_start(std::chrono::steady_clock::now()) {}
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  }

 private:
  std::chrono::steady_clock::time_point m_start;
};

// Advances by a fixed step each time the frame loop asks for the time.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double step = 1.0 / 60.0) : m_step(step) {}
  double Now() override { return m_now; }
  void Advance() { m_now += m_step; }
  void AdvanceBy(double seconds) { m_now += seconds; }
  double Step() const { return m_step; }
  void SetStep(double step) { m_step = step; }

 private:
  double m_step;
  double m_now = 0;
};

class Time {
 public:
  // Scaled seconds of the current frame (0 before the first frame).
  static float DeltaTime();
  static float UnscaledDeltaTime();
  // Scaled seconds since start, and seconds of the real (or virtual) clock.
  static float TimeSinceStart();
  static double TimeAsDouble();
  static float RealtimeSinceStartup();
  static float UnscaledTime();
  static int FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
  // Scaled seconds since the active scene was loaded.
  static float TimeSinceLevelLoad();
  // Upper bound of one frame's delta, so a stall does not jump the game.
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  // Frame loop side.
  static void SetClock(std::shared_ptr<Clock> clock);
  static Clock& GetClock();
  static void BeginFrame();  // reads the clock, advances delta and counters
  static void MarkLevelLoaded();
  static void Reset();  // back to frame 0 (tests)
};

}  // namespace Engine
