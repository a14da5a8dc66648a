#pragma once
// AudioChannel: one reusable sound player, owned by the audio manager's pool
// (a component on its own child object, never destroyed by the audio
// system). Given a key it loads the AudioConfig behind it, picks a clip,
// plays it on its own AudioSource (at once or after a delay), detects the
// end, runs fades, invokes the caller's completion callback, then releases
// the config and becomes available again.
//
// States: Free -> Loading -> (Preloaded) -> Waiting for delay -> Playing ->
// Complete -> Released (= free again). Fading in and out are flags on top.
#include <memory>
#include <string>
#include <unordered_map>

#include "audio/audio_config.h"
#include "audio/audio_types.h"
#include "engine/assets/asset_handle.h"
#include "engine/assets/asset_key.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace FernHall::Audio {

class AudioChannel : public Engine::Component {
 public:
  // Debug lines are written (as information) only while this is true.
  static inline bool m_debug = false;
  // Per key, the index of the clip the next play of that key uses; shared by
  // every channel for the life of the process (cleared by an engine reset).
  static std::unordered_map<std::string, int>& m_playCount();

  // Length in seconds of the chosen clip, 0 without one.
  float Length() const;
  // The key of the current sound (the text key, or an AssetKey's runtime key); empty when free.
  const std::string& Key() const { return m_key; }
  float Time() const;  // the source's playback position, seconds
  bool IsPlaying() const;  // the source exists and reports playing
  bool IsFading() const { return m_fadingOut || m_fadingIn; }
  Engine::AudioSource* GetAudioSource() const { return m_audioSource.Get(); }
  AudioGroup Group() const { return m_group; }  // the group the caller played in
  // The mixer bus its sound plays on: music, voice-over, or effects for the rest.
  Engine::AudioBus Bus() const;
  bool IsAvailable() const { return m_isChannelAvailable; }
  // Sets the clip on the channel and its source: looping off, position 0.
  void SetAudioClip(std::shared_ptr<Engine::AudioClip> clip);
  const std::shared_ptr<AudioConfig>& Config() const { return m_config; }
  // Applies a config: chooses its clip, sets the source's clip, loop, position
  // and volume (base volume x volume scale), play on activation off.
  void SetConfig(std::shared_ptr<AudioConfig> config);
  void SetVolume(float volume);  // the source's volume, directly
  // Not looping, seen to start, and back at position 0.
  bool IsDone() const;
  bool CannotOverride() const { return m_config && m_config->CannotOverride(); }

  void Play(const std::string& key, AudioGroup group, AudioCompleteDelegate onComplete);
  void Play(const std::string& key, AudioGroup group, float delay, AudioCompleteDelegate onComplete);
  void Play(const Engine::AssetKey& reference, AudioGroup group, AudioCompleteDelegate onComplete);
  void Play(const Engine::AssetKey& reference, AudioGroup group, float delay, AudioCompleteDelegate onComplete);
  void Preload(const std::string& key);
  void Preload(const Engine::AssetKey& reference);
  // Plays what was preloaded (at once if its clip is chosen, else when it loads).
  void Play(AudioGroup group, AudioCompleteDelegate onComplete);
  void AddCallback(AudioCompleteDelegate callback) { m_completeCallback += callback; }

  void FadeOut(float duration);
  void FadeIn(float duration);
  // Ends the sound without its callback (EventComplete is still raised).
  void Stop() { Complete(false); }
  // Ends the current sound once: callback (if asked), EventComplete, release.
  void Complete(bool invokeCallback);

  // Public callback lists (anyone holding the channel may add to them).
  Engine::Event<> EventLoading;   // a load has to be waited for
  Engine::Event<> EventLoaded;    // the config has been applied
  Engine::Event<> EventPlaying;   // playback started without a delay
  Engine::Event<> EventComplete;  // every Complete

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Reset();
  void EnsureAudioSource();
  void DoLoad();
  void HandleAudioConfigLoadComplete(const Engine::AssetHandle<AudioConfig>& handle);
  void HandleAudioConfigDestroyed(const Engine::AsyncOperationHandle& handle);
  void DoPlay();
  Engine::Routine DoPlayDelayed(float delay);
  Engine::Routine WaitWhilePlaying();
  Engine::Routine DoFade(float duration, float startVolume, float targetVolume, void (AudioChannel::*onComplete)());
  void HandleFadeOutComplete();
  void HandleFadeInComplete();
  void Release();
  void UnsubscribeLoad();
  std::shared_ptr<Engine::AudioClip> ChooseClip(const AudioConfig& config);
  static void Debug(const std::string& line);
  static void Forced(const std::string& line);

  std::string m_key;                          // empty = none
  std::string m_releasedKey;                  // the key the last release removed
  Engine::AssetKey m_assetKey;                // unset for text keys
  Engine::Ref<Engine::AudioSource> m_audioSource;
  std::shared_ptr<AudioConfig> m_config;
  std::shared_ptr<Engine::AudioClip> m_audioClip;
  float m_baseVolume = 1;                     // the group's switch volume at load time (0 or 1)
  bool m_autoPlay = false;
  bool m_didStart = false;                    // the position has been seen above 0
  Engine::AssetHandle<AudioConfig> m_configLoadHandle;
  Engine::AsyncOperationHandle::CallbackId m_completedId = 0;
  Engine::AsyncOperationHandle::CallbackId m_destroyedId = 0;
  AudioCompleteDelegate m_completeCallback;
  bool m_isChannelAvailable = true;
  bool m_isComplete = false;
  bool m_isPlaying = false;                   // playback started (set before a delayed start waits)
  bool m_fadingOut = false;
  bool m_fadingIn = false;
  bool m_released = false;
  float m_delay = 0;                          // seconds between load and playback
  AudioGroup m_group = AudioGroup::NONE;
  bool m_fadeInWhenLoaded = false;            // a fade-in asked for before a config loaded
  float m_fadeInDuration = 0.5f;
  Engine::RoutineHandle m_fadeRoutine;
  Engine::RoutineHandle m_waitRoutine;
};

}  // namespace FernHall::Audio
