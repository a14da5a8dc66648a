#pragma once
// AudioManager: the one entry point through which the game plays, fades,
// stops and queries sound. A process-wide singleton component (Instance());
// its object survives scene loads and lives until the process ends. It owns
// a pool of AudioChannels on child objects that only grows, three switches
// (music, sound effects, voice-over) and the rules that tie sounds to
// groups: new music cross-fades the old, a new voice-over stops the
// previous one unless that one cannot be overridden, a chain plays lines
// one after another. Play operations return the channel playing the sound
// (or none); the pool keeps it alive as long as the manager lives.
#include <string>
#include <vector>

#include "audio/audio_channel.h"
#include "audio/audio_types.h"
#include "engine/assets/asset_key.h"
#include "engine/core/event.h"
#include "engine/core/singleton.h"

namespace FernHall::Audio {

class AudioManager : public Engine::Singleton<AudioManager> {
 public:
  // The stored preference value that means on.
  static constexpr int AUDIO_ON = 0;
  // Preference keys read once at start-up.
  static constexpr const char* KEY_MUSIC_ON = "AudioMusicOn";
  static constexpr const char* KEY_SFX_ON = "AudioSfxOn";
  static constexpr const char* KEY_VO_ON = "AudioVoOn";

  // Raised after every toggle of a switch.
  Engine::Event<> VolumeChangeEvent;

  bool SfxOn() const { return m_sfxOn; }
  bool MusicOn() const { return m_musicOn; }
  bool VoOn() const { return m_voOn; }
  // The switch volume of a group: 1 or 0 by its switch; 1 for NONE.
  float GetVolume(AudioGroup group) const;

  AudioChannel* PlaySFX(const std::string& key, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlaySFX(const Engine::AssetKey& key, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlaySFX(const std::string& key, float delay, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlaySFX(const Engine::AssetKey& key, float delay, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlayMusic(const std::string& key, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlayMusic(const Engine::AssetKey& key, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlayMusic(const std::string& key, float delay, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlayMusic(const Engine::AssetKey& key, float delay, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlayVO(const std::string& key, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlayVO(const Engine::AssetKey& key, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlayVO(const std::string& key, float delay, AudioCompleteDelegate onComplete = nullptr);
  AudioChannel* PlayVO(const Engine::AssetKey& key, float delay, AudioCompleteDelegate onComplete = nullptr);
  // Plays the lines one after another (the first after `delay`); `onComplete`
  // runs after the last. The manager keeps its own copy of the list.
  AudioChannel* PlayVOChain(std::vector<Engine::AssetKey> keys, float delay, AudioCompleteDelegate onComplete = nullptr);

  void FadeOut(const std::string& key, float duration);
  void FadeOut(AudioGroup group, float duration);
  void FadeOutAll(float duration);
  void FadeOutAll(AudioGroup group, float duration);
  void FadeIn(const std::string& key, float duration);
  void FadeIn(AudioGroup group, float duration);
  void Stop(const Engine::AssetKey& reference);
  void Stop(const std::string& key);
  void StopAll();
  void StopAll(AudioGroup group);

  bool IsPlaying(const std::string& key) const;
  bool IsPlaying(const Engine::AssetKey& reference) const;
  bool IsPlaying(const std::vector<std::string>& keys) const;
  bool IsPlaying(AudioGroup group) const;
  bool IsPlayingVO() const;
  bool IsPlayingVO(AudioChannel*& outChannelEntry) const;
  AudioChannel* GetChannel(const std::string& key) const;
  AudioChannel* GetChannel(const Engine::AssetKey& key) const;
  float GetLength(const std::string& key) const;

  bool ToggleMusic();
  bool ToggleSFX();
  bool ToggleVO();

  // Silences all music while held (a video with its own sound track plays)
  // without touching the music switch; on release the music sounds again
  // exactly as the switch says.
  void HoldMusic(bool held);
  bool MusicHeld() const { return m_musicHeld; }

  // The pool, in creation order (tests, diagnostics).
  std::vector<AudioChannel*> Channels() const;

 protected:
  void OnRegistration() override { Init(); }
  // A hold never outlives the manager (the mixer is process-wide).
  void OnDestroy() override {
    if (m_musicHeld) HoldMusic(false);
  }

 private:
  void Init();
  AudioChannel* GetAvailableChannel();
  AudioChannel* CreateChannel();
  AudioChannel* MatchByKey(const std::string& key) const;
  AudioChannel* MatchByGroup(AudioGroup group) const;
  template <class Key>
  AudioChannel* Play(const Key& key, AudioGroup group, const float* delay, AudioCompleteDelegate onComplete);
  template <class Key>
  AudioChannel* MusicRule(const Key& key, const float* delay, AudioCompleteDelegate onComplete);
  template <class Key>
  AudioChannel* VoiceOverRule(const Key& key, const float* delay, AudioCompleteDelegate onComplete);
  struct ChainState;
  AudioChannel* ChainStep(std::shared_ptr<ChainState> chain, float delay);
  void ApplySwitch(AudioGroup group, bool on);

  bool m_sfxOn = true;
  bool m_musicOn = true;
  bool m_voOn = true;
  bool m_musicHeld = false;
  int m_channelIndex = 0;                        // numbers the next channel
  std::vector<Engine::Ref<AudioChannel>> m_channels;  // never shrinks
};

}  // namespace FernHall::Audio
