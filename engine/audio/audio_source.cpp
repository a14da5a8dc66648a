/*
 * Forwards each setting of a source to its mixer voice and keeps a copy in the component, so the
 * getters read plain members and never take the mixer's lock. The copies of playing state and time
 * are overwritten by SyncFromMixer in the audio frame hook; between syncs only SetClip, Play, Stop
 * and SetTime change them. The constructor creates the voice before it registers for that sync,
 * and the destructor unregisters before it gives the voice up, so a sync never meets a source
 * without one.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AudioSource"};

namespace Engine {

AudioSource::AudioSource() : m_voice(AudioSystem::Mixer().CreateVoice()) {
  AudioSystem::Install();
  AudioSystem::Register(this);
}

AudioSource::~AudioSource() {
  AudioSystem::Unregister(this);
  AudioSystem::Mixer().DestroyVoice(m_voice);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  m_clip = std::move(clip);
  AudioSystem::Mixer().SetClip(m_voice, m_clip);
  m_playing = false;
  m_time = 0;
}

void AudioSource::SetLoop(bool loop) {
  m_loop = loop;
  AudioSystem::Mixer().SetLoop(m_voice, loop);
}

void AudioSource::SetVolume(float volume) {
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  AudioSystem::Mixer().SetVolume(m_voice, m_volume);
}

void AudioSource::SetBus(AudioBus bus) {
  m_bus = bus;
  AudioSystem::Mixer().SetBus(m_voice, bus);
}

void AudioSource::Play() {
  MFN_WARN_FAIL_COND(!IsActiveAndEnabled(), kLog,
                     "Can not play a disabled audio source: " + (GetGameObject() ? GetGameObject()->Name() : Name()));
  if (!m_clip) return;
  // A time at or past the end starts over: with a 2 s clip, 2.0 plays from 0 while 1.5 plays from
  // there.
  double from = m_time < m_clip->Length() ? m_time : 0.0;
  AudioSystem::Mixer().Play(m_voice, from);
  m_playing = AudioSystem::Mixer().State(m_voice).playing;
  m_time = static_cast<float>(from);
}

void AudioSource::Stop() {
  AudioSystem::Mixer().Stop(m_voice);
  m_playing = false;
  m_time = 0;
}

void AudioSource::SetTime(float seconds) {
  if (!m_clip) return;
  m_time = std::clamp(seconds, 0.0f, m_clip->Length());
  AudioSystem::Mixer().Seek(m_voice, m_time);
}

void AudioSource::SyncFromMixer() {
  AudioMixer::VoiceState s = AudioSystem::Mixer().State(m_voice);
  m_playing = s.playing;
  m_time = static_cast<float>(s.seconds);
}

void AudioSource::OnEnable() {
  if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
