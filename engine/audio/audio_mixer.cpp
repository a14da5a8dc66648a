#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

// Sums `n` frames of `src` (clip frames at the output rate) into stereo `out`
// with a gain ramping linearly from g0 by dg per frame. The constant-gain
// stereo case is the common one and stays a plain multiply-add loop.
void AddSameRate(float* __restrict out, const float* __restrict src, int n, int srcChannels, float g0, float dg) {
  if (srcChannels == 2) {
    if (dg == 0) {
      for (int i = 0; i < 2 * n; ++i) out[i] += g0 * src[i];
    } else {
      for (int i = 0; i < n; ++i) {
        float g = g0 + dg * static_cast<float>(i);
        out[2 * i] += g * src[2 * i];
        out[2 * i + 1] += g * src[2 * i + 1];
      }
    }
  } else {
    for (int i = 0; i < n; ++i) {
      float s = (g0 + dg * static_cast<float>(i)) * src[i];
      out[2 * i] += s;
      out[2 * i + 1] += s;
    }
  }
}

// Sums `n` interpolated frames starting at the 32.32 position `pos` (advanced
// by `inc` per output frame; frame pos + 1 must stay inside the clip).
template <int Channels>
void AddInterpolated(float* __restrict out, const float* __restrict data, uint64_t& pos, uint64_t inc, int n, float g,
                     float dg) {
  for (int k = 0; k < n; ++k) {
    const float* a = data + static_cast<size_t>(pos >> 32) * Channels;
    const float t = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
    float l = a[0] + t * (a[Channels] - a[0]);
    float r = Channels == 2 ? a[1] + t * (a[Channels + 1] - a[1]) : l;
    out[2 * k] += g * l;
    out[2 * k + 1] += g * r;
    g += dg;
    pos += inc;
  }
}

}  // namespace

AudioMixer& AudioMixer::Get() {
  static AudioMixer* mixer = new AudioMixer;  // outlives every source, see AudioSystem
  return *mixer;
}

int AudioMixer::SampleRate() const {
  std::lock_guard lock(m_mutex);
  return m_sampleRate;
}

void AudioMixer::SetSampleRate(int hz) {
  std::lock_guard lock(m_mutex);
  if (hz > 0) m_sampleRate = hz;
}

AudioMixer::VoiceHandle AudioMixer::CreateVoice() {
  auto v = std::make_shared<detail::Voice>();
  std::lock_guard lock(m_mutex);
  m_voices.push_back(v);
  return v;
}

void AudioMixer::DestroyVoice(const VoiceHandle& voice) {
  std::lock_guard lock(m_mutex);
  std::erase(m_voices, voice);
}

void AudioMixer::SetClip(const VoiceHandle& voice, std::shared_ptr<const AudioClip> clip) {
  std::lock_guard lock(m_mutex);
  voice->clip = std::move(clip);
  voice->playing = false;
  voice->position = 0;
  voice->fraction = 0;
}

void AudioMixer::SetLoop(const VoiceHandle& voice, bool loop) {
  std::lock_guard lock(m_mutex);
  voice->loop = loop;
}

void AudioMixer::SetVolume(const VoiceHandle& voice, float volume) {
  std::lock_guard lock(m_mutex);
  voice->volume = std::clamp(volume, 0.0f, 1.0f);
  if (!voice->playing) voice->gain = voice->volume;  // no ramp into a start
}

void AudioMixer::Play(const VoiceHandle& voice, double seconds) {
  std::lock_guard lock(m_mutex);
  if (!voice->clip) {
    voice->playing = false;
    return;
  }
  double frame = std::max(0.0, seconds) * voice->clip->Frequency();
  voice->position = std::min<int64_t>(static_cast<int64_t>(frame), voice->clip->Samples());
  voice->fraction = frame - std::floor(frame);
  if (voice->position >= voice->clip->Samples()) voice->position = 0, voice->fraction = 0;
  voice->gain = voice->volume;
  voice->playing = voice->clip->Samples() > 0;
}

void AudioMixer::Stop(const VoiceHandle& voice) {
  std::lock_guard lock(m_mutex);
  voice->playing = false;
  voice->position = 0;
  voice->fraction = 0;
}

void AudioMixer::Seek(const VoiceHandle& voice, double seconds) {
  std::lock_guard lock(m_mutex);
  if (!voice->clip) return;
  double frame = std::max(0.0, seconds) * voice->clip->Frequency();
  voice->position = std::min<int64_t>(static_cast<int64_t>(frame), std::max<int64_t>(0, voice->clip->Samples() - 1));
  voice->fraction = frame - std::floor(frame);
}

AudioMixer::VoiceState AudioMixer::State(const VoiceHandle& voice) const {
  std::lock_guard lock(m_mutex);
  VoiceState s;
  s.playing = voice->playing;
  if (voice->clip) s.seconds = (static_cast<double>(voice->position) + voice->fraction) / voice->clip->Frequency();
  return s;
}

int AudioMixer::VoiceCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_voices.size());
}

int AudioMixer::PlayingCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const VoiceHandle& v) { return v->playing; }));
}

void AudioMixer::SetBus(const VoiceHandle& voice, AudioBus bus) {
  std::lock_guard lock(m_mutex);
  voice->bus = bus;
}

void AudioMixer::SetBusGain(AudioBus bus, float gain) {
  std::lock_guard lock(m_mutex);
  m_busTarget[static_cast<int>(bus)] = std::clamp(gain, 0.0f, 1.0f);
}

float AudioMixer::BusGain(AudioBus bus) const {
  std::lock_guard lock(m_mutex);
  return m_busTarget[static_cast<int>(bus)];
}

void AudioMixer::SetMasterSettings(const MasterSettings& settings) {
  std::lock_guard lock(m_mutex);
  m_master = settings;
}

AudioMixer::MasterSettings AudioMixer::Master() const {
  std::lock_guard lock(m_mutex);
  return m_master;
}

float AudioMixer::DuckGain() const {
  std::lock_guard lock(m_mutex);
  return m_duck;
}

void AudioMixer::Mix(float* out, int frames) {
  frames = std::max(0, frames);
  std::lock_guard lock(m_mutex);
  bool voiceSounds = false;
  for (auto& bus : m_busBuffers) bus.assign(static_cast<size_t>(kChannels) * frames, 0.0f);
  for (auto& v : m_voices) {
    if (!v->playing) continue;
    if (v->bus == AudioBus::Voice && v->volume > 0) voiceSounds = true;
    MixVoice(*v, m_busBuffers[static_cast<int>(v->bus)].data(), frames, m_sampleRate);
  }
  MixMaster(out, frames, voiceSounds);
}

void AudioMixer::MixMaster(float* out, int frames, bool voiceSounds) {
  const float rate = static_cast<float>(m_sampleRate);
  // Linear steps per frame for the duck and the bus gains; a one-pole
  // release for the limiter, so its gain comes back smoothly after a peak.
  const float duckTarget = voiceSounds ? m_master.duckGain : 1.0f;
  const float duckStep = (1.0f - m_master.duckGain) /
                         (rate * std::max(1e-3f, voiceSounds ? m_master.duckAttack : m_master.duckRelease));
  const float busStep = 1.0f / (rate * 0.05f);  // a hold fades over 50 ms
  const float release = std::exp(-1.0f / (rate * std::max(1e-3f, m_master.release)));
  const float* fx = m_busBuffers[0].data();
  const float* music = m_busBuffers[1].data();
  const float* voice = m_busBuffers[2].data();
  auto approach = [](float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
  };
  for (int i = 0; i < frames; ++i) {
    m_duck = approach(m_duck, duckTarget, duckStep);
    for (int b = 0; b < kBuses; ++b) m_busGain[b] = approach(m_busGain[b], m_busTarget[b], busStep);
    const float musicGain = m_busGain[1] * m_duck;
    float l = m_master.headroom *
              (m_busGain[0] * fx[2 * i] + musicGain * music[2 * i] + m_busGain[2] * voice[2 * i]);
    float r = m_master.headroom *
              (m_busGain[0] * fx[2 * i + 1] + musicGain * music[2 * i + 1] + m_busGain[2] * voice[2 * i + 1]);
    // The envelope jumps to any louder peak at once (no sample gets past the
    // ceiling) and falls back with the release time.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    m_limiterEnvelope = std::max(peak, m_limiterEnvelope * release);
    if (m_limiterEnvelope > m_master.ceiling) {
      const float g = m_master.ceiling / m_limiterEnvelope;
      l *= g;
      r *= g;
    }
    out[2 * i] = l;
    out[2 * i + 1] = r;
  }
}

void AudioMixer::MixVoice(detail::Voice& v, float* out, int frames, int outRate) {
  const AudioClip& clip = *v.clip;
  const int64_t length = clip.Samples();
  const int ch = clip.Channels();
  const float* data = clip.Data().data();
  // The gain ramps from where the last block ended to the target over this
  // block, so volume steps (fades, switches) do not click.
  const float g0 = v.gain;
  const float dg = frames > 0 ? (v.volume - g0) / static_cast<float>(frames) : 0;
  v.gain = v.volume;
  const double step = static_cast<double>(clip.Frequency()) / outRate;
  int done = 0;
  while (done < frames && v.playing) {
    float g = g0 + dg * static_cast<float>(done);
    if (step == 1.0) {
      v.fraction = 0;  // at the clip's own rate a sub-frame offset is inaudible
      int n = static_cast<int>(std::min<int64_t>(frames - done, length - v.position));
      AddSameRate(out + 2 * done, data + v.position * ch, n, ch, g, dg);
      v.position += n;
      done += n;
    } else {
      // Linear interpolation between neighbouring clip frames, on a 32.32
      // fixed-point position. The span runs while both neighbours lie
      // inside the clip; the clip's last frame is taken on its own below.
      uint64_t pos = (static_cast<uint64_t>(v.position) << 32) | static_cast<uint64_t>(v.fraction * 4294967296.0);
      const uint64_t inc = static_cast<uint64_t>(step * 4294967296.0 + 0.5);
      const uint64_t limit = static_cast<uint64_t>(length - 1) << 32;
      int n = 0;
      if (pos < limit) n = static_cast<int>(std::min<uint64_t>(frames - done, (limit - pos + inc - 1) / inc));
      if (ch == 2)
        AddInterpolated<2>(out + 2 * done, data, pos, inc, n, g, dg);
      else
        AddInterpolated<1>(out + 2 * done, data, pos, inc, n, g, dg);
      done += n;
      g += dg * static_cast<float>(n);
      if (done < frames && static_cast<int64_t>(pos >> 32) < length) {
        // The last frame leans towards the first when looping, else holds.
        const int64_t i = static_cast<int64_t>(pos >> 32);
        const int64_t next = v.loop ? 0 : i;
        const float t = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
        float l = data[i * ch] + t * (data[next * ch] - data[i * ch]);
        float r = ch == 2 ? data[i * ch + 1] + t * (data[next * ch + 1] - data[i * ch + 1]) : l;
        out[2 * done] += g * l;
        out[2 * done + 1] += g * r;
        pos += inc;
        ++done;
      }
      v.position = static_cast<int64_t>(pos >> 32);
      v.fraction = static_cast<double>(static_cast<uint32_t>(pos)) / 4294967296.0;
    }
    if (v.position >= length) {
      if (v.loop) {
        v.position %= std::max<int64_t>(1, length);
      } else {
        v.playing = false;
        v.position = 0;
        v.fraction = 0;
      }
    }
  }
}

}  // namespace Engine
