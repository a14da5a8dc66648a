#pragma once
// When the windowed loop runs its next frame. Frames come every 1/60 s
// while anything moves or a child touches the screen. Once the picture has
// stayed the same for half a second, with no input and nothing held down,
// the loop looks in ten times a second (the game's timers still run, to
// within a tenth of a second) and waits for input in between: the first
// input event wakes it at once and frames are back to 60 a second, as they
// are as soon as a frame changes the picture. A still screen so costs ten
// frames a second instead of sixty.
#include <chrono>

namespace Engine::detail {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kStep =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  // Unchanged frames before the pace slows, and the slow pace's step.
  static constexpr int kStillFramesBeforeIdle = 30;
  static constexpr Clock::duration kIdleStep = std::chrono::milliseconds(100);

  explicit FramePacer(Clock::time_point start) : m_next(start) {}
  // After each frame: whether it changed the picture, and whether input
  // arrived in it or a finger, button or key is held.
  void FrameDone(bool pictureChanged, bool inputActive, Clock::time_point now);
  // Input arrived while waiting: the next frame is due now.
  void Woken(Clock::time_point now);
  // When the next frame is due.
  Clock::time_point NextFrame() const { return m_next; }
  // Whether the wait for the next frame should end on input.
  bool Idle() const { return m_stillFrames >= kStillFramesBeforeIdle; }

 private:
  Clock::time_point m_next;
  int m_stillFrames = 0;
};

}  // namespace Engine::detail
