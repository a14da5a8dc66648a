/*
 * Drives the mixer from frame time instead of a sound card: Advance turns seconds into whole
 * sample frames, mixes them in chunks and carries the remainder over in m_pending. Open supplies
 * the mixer and clears the remainder, the frame count and the capture; without a mixer Advance
 * does nothing.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"

namespace Engine {

bool SilentAudioDevice::Open(AudioMixer& mixer, std::string*) {
  m_mixer = &mixer;
  mixer.SetSampleRate(m_sampleRate);
  m_pending = 0;
  m_mixedFrames = 0;
  m_captured.clear();
  return true;
}

void SilentAudioDevice::SetCapture(size_t maxFrames) {
  m_captureFrames = maxFrames;
  if (!maxFrames) m_captured.clear();
}

void SilentAudioDevice::Advance(double seconds) {
  if (!m_mixer || seconds <= 0) return;
  // The small tolerance keeps a float frame step such as 1/60 s from losing a
  // frame to rounding (0.016666668 x 48000 is 800.00003, not 799.99...).
  m_pending += seconds * m_sampleRate;
  int64_t frames = static_cast<int64_t>(std::floor(m_pending + 1e-6));
  // The tolerance can round up to slightly more than was owed, so the remainder is held at 0 or
  // above.
  m_pending = std::max(0.0, m_pending - static_cast<double>(frames));
  constexpr int kChunk = 4096;
  m_scratch.resize(2 * kChunk);
  while (frames > 0) {
    int n = static_cast<int>(std::min<int64_t>(frames, kChunk));
    m_mixer->Mix(m_scratch.data(), n);
    if (m_captureFrames) {
      m_captured.insert(m_captured.end(), m_scratch.begin(), m_scratch.begin() + 2 * n);
      size_t keep = 2 * m_captureFrames;
      if (m_captured.size() > keep) m_captured.erase(m_captured.begin(), m_captured.end() - keep);
    }
    frames -= n;
    m_mixedFrames += n;
  }
}

}  // namespace Engine
