#pragma once
// AudioSource: a component that plays one clip through the mixer. Its
// object owns it; its mixer voice dies with it. Playing state and position
// are read once per frame in the audio frame hook (after routines, before
// LateUpdate), so they stay the same for the rest of a frame and a clip's
// end is seen at the same frame in every run on the silent device.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace Engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
  // Setting a clip stops what plays and rewinds to 0.
  void SetClip(std::shared_ptr<AudioClip> clip);
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop);
  float Volume() const { return m_volume; }  // 0..1
  void SetVolume(float volume);
  // The mixer bus the clip is summed on (effects unless set).
  AudioBus Bus() const { return m_bus; }
  void SetBus(AudioBus bus);
  // Play on activation: starts the clip whenever the component becomes active.
  bool PlayOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

  // Starts the clip from Time() (0 unless set). Logs and does nothing while
  // the component is inactive; without a clip nothing plays.
  void Play();
  // Stops and rewinds to 0.
  void Stop();
  bool IsPlaying() const { return m_playing; }
  // Playback position in seconds; 0 once a clip has ended or been stopped.
  float Time() const { return m_time; }
  void SetTime(float seconds);

  // Audio frame hook: takes the mixer's view of this source's voice.
  void SyncFromMixer();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioMixer::VoiceHandle m_voice;
  std::shared_ptr<AudioClip> m_clip;
  bool m_loop = false;
  float m_volume = 1;
  AudioBus m_bus = AudioBus::Effects;
  bool m_playOnAwake = true;
  bool m_playing = false;
  float m_time = 0;
};

}  // namespace Engine
