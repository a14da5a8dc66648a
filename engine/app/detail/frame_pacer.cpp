#include "engine/app/detail/frame_pacer.h"

namespace Engine::detail {

void FramePacer::FrameDone(bool pictureChanged, bool inputActive, Clock::time_point now) {
  m_stillFrames = pictureChanged || inputActive ? 0 : m_stillFrames + 1;
  if (Idle()) {
    m_next = now + kIdleStep;
    return;
  }
  // Steady frames on a 1/60 s grid; after a long stall start afresh instead
  // of racing to catch up.
  m_next += kStep;
  if (now > m_next + kStep * 15) m_next = now;
}

void FramePacer::Woken(Clock::time_point now) {
  m_stillFrames = 0;
  m_next = now;
}

}  // namespace Engine::detail
