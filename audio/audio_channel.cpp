/*
 * Runs one sound at a time on a reusable component. A Play or Preload by key resets the state,
 * stores the key and starts a config load; its completion chooses a clip and, unless preloading,
 * starts playback at once or after a delay. The end is noticed by a routine waiting for the source
 * to stop, by Update seeing the position return to 0, or by a finished fade-out, and these lead to
 * Complete. Complete acts once per sound, tells the listeners and calls Release, which drops the
 * load and frees the channel. The flags link these steps, so Reset has to come before the fields
 * of a new sound are set.
 */
#include "audio/audio_channel.h"

#include <algorithm>

#include "audio/audio_config_loader.h"
#include "audio/audio_manager.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AudioChanel"};

namespace FernHall::Audio {
namespace {
const char* Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

// The map is created on first use, and the static initializer runs its comma expression once, so
// the reset hook is registered a single time however often this is called.
std::unordered_map<std::string, int>& AudioChannel::m_playCount() {
  static std::unordered_map<std::string, int> counts;
  // A reset engine (tests, a restarted run) starts counting afresh.
  static const bool hooked = (Engine::App::AddResetHook("AudioChannel", [] { counts.clear(); }), true);
  (void)hooked;
  return counts;
}

void AudioChannel::Debug(const std::string& line) {
  if (m_debug) kLog.Info(line);
}

// Written whatever m_debug says.
void AudioChannel::Forced(const std::string& line) { kLog.Warning(line); }

// ---- Properties ----

float AudioChannel::Length() const { return m_audioClip ? m_audioClip->Length() : 0.0f; }

float AudioChannel::Time() const { return m_audioSource ? m_audioSource->Time() : 0.0f; }

bool AudioChannel::IsPlaying() const { return m_audioSource && m_audioSource->IsPlaying(); }

// Position 0 is also where a source stands before it starts, so m_didStart is what tells the end
// from the beginning. A looping source is never done.
bool AudioChannel::IsDone() const {
  Engine::AudioSource* s = m_audioSource.Get();
  return s && !s->Loop() && m_didStart && s->Time() <= 0;
}

void AudioChannel::SetAudioClip(std::shared_ptr<Engine::AudioClip> clip) {
  m_audioClip = std::move(clip);
  if (Engine::AudioSource* s = m_audioSource.Get()) {
    s->SetClip(m_audioClip);
    s->SetLoop(false);
    s->SetTime(0);
  }
}

// m_key and m_baseVolume must be set first: the key selects the clip count, and the base volume is
// multiplied in here. Base 1 with scale 0.5 gives 0.5; base 0 gives silence. A null config clears
// the clip and turns looping off.
void AudioChannel::SetConfig(std::shared_ptr<AudioConfig> config) {
  m_config = std::move(config);
  m_audioClip = m_config ? ChooseClip(*m_config) : nullptr;
  if (Engine::AudioSource* s = m_audioSource.Get()) {
    s->SetClip(m_audioClip);
    s->SetLoop(m_config && m_config->Loop());
    s->SetTime(0);
    s->SetVolume(m_baseVolume * (m_config ? m_config->VolumeScale() : 1.0f));
    s->SetPlayOnAwake(false);
  }
}

void AudioChannel::SetVolume(float volume) {
  if (Engine::AudioSource* s = m_audioSource.Get()) s->SetVolume(volume);
}

// Rotates through the clips of a key. With three clips the counts run 0, 1, 2, and then 2 + 1 < 3
// fails, so the next play starts at 0 again. Without clips the count stays 0 and the result is
// null.
std::shared_ptr<Engine::AudioClip> AudioChannel::ChooseClip(const AudioConfig& config) {
  auto& counts = m_playCount();
  int& p = counts[m_key];  // entered as 0 the first time
  const int n = static_cast<int>(config.AudioClips().size());
  const int played = p;
  auto clip = config.GetAudioClip(played);
  p = played + 1 < n ? played + 1 : 0;
  return clip;
}

// ---- Starting a sound ----

void AudioChannel::Reset() {
  // A fade left running would keep writing its volumes over the next sound.
  if (m_fadeRoutine) StopCoroutine(m_fadeRoutine);
  m_fadeRoutine = {};
  // Takes the channel and reopens Complete and Release for the new sound. The key, config, clip,
  // load handle and callbacks are left alone, because playing a preloaded sound still needs them.
  m_isChannelAvailable = m_isComplete = m_isPlaying = m_fadingOut = m_fadingIn = m_released = false;
  m_autoPlay = true;
  m_delay = 0;
  m_group = AudioGroup::NONE;
}

void AudioChannel::EnsureAudioSource() {
  if (m_audioSource) return;
  Engine::AudioSource* s = GetComponent<Engine::AudioSource>();
  if (!s) {
    s = GetGameObject()->AddComponent<Engine::AudioSource>();
    s->SetPlayOnAwake(false);
  }
  m_audioSource = s;
}

void AudioChannel::Play(const std::string& key, AudioGroup group, AudioCompleteDelegate onComplete) {
  Debug("Play Key " + key);
  Reset();
  m_group = group;
  // DoLoad tests the asset key first, so one left from an earlier sound would win over this text
  // key.
  m_assetKey = {};
  m_key = key;
  // Added before DoLoad, since a load that is already done can start or even end the sound inside
  // that call.
  m_completeCallback += onComplete;
  EnsureAudioSource();
  DoLoad();
}

void AudioChannel::Play(const std::string& key, AudioGroup group, float delay, AudioCompleteDelegate onComplete) {
  Debug(key + " Play");
  Reset();
  m_group = group;
  m_assetKey = {};
  m_key = key;
  m_completeCallback += onComplete;
  // Must follow Reset, which zeroes the delay.
  m_delay = delay;
  EnsureAudioSource();
  DoLoad();
}

void AudioChannel::Play(const Engine::AssetKey& reference, AudioGroup group, AudioCompleteDelegate onComplete) {
  Play(reference, group, 0.0f, std::move(onComplete));
}

void AudioChannel::Play(const Engine::AssetKey& reference, AudioGroup group, float delay,
                        AudioCompleteDelegate onComplete) {
  Debug(reference.RuntimeKey() + " Play");
  Reset();
  m_group = group;
  m_assetKey = reference;
  // The asset key decides how the config is loaded; its runtime key serves the log lines and the
  // clip count.
  m_key = reference.RuntimeKey();
  m_completeCallback += onComplete;
  m_delay = delay;
  EnsureAudioSource();
  DoLoad();
}

void AudioChannel::Preload(const std::string& key) {
  Reset();
  m_assetKey = {};
  m_key = key;
  // Reset has just turned this on; off, the load applies the config and then waits for a Play
  // without a key.
  m_autoPlay = false;
  EnsureAudioSource();
  DoLoad();
}

void AudioChannel::Preload(const Engine::AssetKey& reference) {
  Reset();
  m_assetKey = reference;
  m_key = reference.RuntimeKey();
  m_autoPlay = false;
  EnsureAudioSource();
  DoLoad();
}

// Starts a preloaded sound. With a clip chosen it plays now; with the load still under way it only
// returns, because Reset has switched m_autoPlay back on and the load's completion will start
// playback.
void AudioChannel::Play(AudioGroup group, AudioCompleteDelegate onComplete) {
  Reset();
  m_group = group;
  m_completeCallback += onComplete;
  if (!m_key.empty() && m_audioClip) {
    DoPlay();
  } else if (!m_configLoadHandle.IsValid() || m_configLoadHandle.IsDone()) {
    // Nothing preloaded and no load on its way (the preload failed, or there
    // was none): end the sound now rather than leave the channel busy forever.
    Complete(true);
  }
}

// ---- Loading ----

void AudioChannel::DoLoad() {
  AudioConfigLoader::RegisterAssetTypes();
  Debug(m_key + " Do Loading");
  if (m_key.empty()) {
    Forced(m_key + " [ERROR] Audio Key is Null");
    // Gives back the channel Reset took; no load or playback follows that could free it later.
    m_isChannelAvailable = true;
    return;
  }
  // A load still held from an earlier sound (a channel asked to play again
  // before it was released) is let go, so it neither leaks nor completes here.
  if (m_configLoadHandle.IsValid()) {
    // Needs the old handle, so it comes before the release and before the handle is overwritten.
    UnsubscribeLoad();
    Engine::AssetLoader::Release(m_configLoadHandle);
  }
  m_configLoadHandle = {};
  if (m_assetKey.IsSet()) {
    // Share the key's own load while it lives; the extra reference keeps it
    // alive until every channel that took it has released it.
    if (m_assetKey.IsValid())
      m_configLoadHandle = Engine::AssetHandle<AudioConfig>(m_assetKey.OperationHandle()).Acquire();
    else
      m_configLoadHandle = m_assetKey.LoadAssetAsync<AudioConfig>();
  } else {
    // A text key may resolve to several locations; the first one is used.
    auto locations = Engine::AssetLoader::Locate(m_key);
    if (locations.empty()) {
      Forced(m_key + " [ERROR] Audio Key does not exsist");
      m_isChannelAvailable = true;
      return;
    }
    m_configLoadHandle = Engine::AssetLoader::LoadAssetAsync<AudioConfig>(locations.front());
  }
  const auto& h = m_configLoadHandle;
  if (!h.IsValid() || h.Status() == Engine::AsyncOperationStatus::Failed) {
    Forced(m_key + " [ERROR] Unable to Load: " + Engine::ToString(h.Status()) + " " + h.OperationException());
    Release();
    return;
  }
  // A finished load is handled directly, without subscribing or raising EventLoading, so playback
  // can begin before Play returns.
  if (h.IsDone() && h.Status() == Engine::AsyncOperationStatus::Succeeded) {
    Debug(m_key + " Loading is already complete");
    HandleAudioConfigLoadComplete(h);
    return;
  }
  Debug(m_key + " Loading");
  Debug(m_key + " Checking if Audio is already Loaded: " + Bool(h.IsDone()));
  EventLoading.Raise();
  // Both callbacks capture this channel, so their ids are kept for removal before the handle is
  // let go.
  m_completedId = h.OnCompleted([this](const Engine::AssetHandle<AudioConfig>& done) { HandleAudioConfigLoadComplete(done); });
  m_destroyedId = h.OnDestroyed([this](const Engine::AsyncOperationHandle& gone) { HandleAudioConfigDestroyed(gone); });
}

// Id 0 means not subscribed. Call it while m_configLoadHandle still holds the load the ids belong
// to.
void AudioChannel::UnsubscribeLoad() {
  if (m_completedId) m_configLoadHandle.RemoveCompleted(m_completedId);
  if (m_destroyedId) m_configLoadHandle.RemoveDestroyed(m_destroyedId);
  m_completedId = m_destroyedId = 0;
}

void AudioChannel::HandleAudioConfigLoadComplete(const Engine::AssetHandle<AudioConfig>& handle) {
  if (m_completedId) handle.RemoveCompleted(m_completedId);
  m_completedId = 0;
  // A completion that arrives after the release must not apply its config to a freed channel.
  if (m_released) {
    Debug(m_releasedKey + " Asset has been released before it was played");
    return;
  }
  if (!handle.IsValid()) {
    Forced(m_key + " [ERROR] " + "Asset is not valid");
    Complete(true);
    return;
  }
  std::shared_ptr<AudioConfig> config = handle.Result();
  // Without a result there is nothing to apply, whatever the status says.
  if (!config) {
    Forced(m_key + " [ERROR] " + "Asset has failed | Status: '" + Engine::ToString(handle.Status()) +
           "' | Result: True | Valid: " + Bool(handle.IsValid()));
    Complete(true);
    return;
  }
  Debug(m_key + " Loaded - Is Done: " + Bool(handle.IsDone()) + " | Is Valid: " + Bool(handle.IsValid()) +
        " | Status: " + Engine::ToString(handle.Status()));
  // Has to precede SetConfig, which multiplies this value into the source's volume.
  m_baseVolume = AudioManager::Instance()->GetVolume(config->Group());
  SetConfig(config);
  Debug(m_key + " Audio Loaded | Auto Play: " + Bool(m_autoPlay));
  // Raised before the auto-play test, so listeners of a preload hear it too.
  EventLoaded.Raise();
  if (!m_autoPlay) return;
  if (m_delay > 0)
    StartCoroutine(DoPlayDelayed(m_delay));
  else
    DoPlay();
}

// Only the subscription is dropped. The sound goes on, as the channel holds its own shared
// pointers to config and clip until Release.
void AudioChannel::HandleAudioConfigDestroyed(const Engine::AsyncOperationHandle& handle) {
  Debug("[Destroyed] " + handle.DebugName() + " Audio Config Destroyed!");
  if (m_destroyedId) handle.RemoveDestroyed(m_destroyedId);
  m_destroyedId = 0;
}

// ---- Playback and end detection ----

Engine::AudioBus AudioChannel::Bus() const {
  // The group it was played in, else (a preloaded sound) its config's.
  AudioGroup group = m_group != AudioGroup::NONE ? m_group : m_config ? m_config->Group() : AudioGroup::NONE;
  switch (group) {
    case AudioGroup::MUSIC: return Engine::AudioBus::Music;
    case AudioGroup::VO: return Engine::AudioBus::Voice;
    default: return Engine::AudioBus::Effects;
  }
}

void AudioChannel::DoPlay() {
  Engine::AudioSource* s = m_audioSource.Get();
  // A config without clips ends up here; completing it still runs the caller's callback and frees
  // the channel.
  if (!s || !s->Clip()) {
    Complete(true);
    return;
  }
  m_isPlaying = true;
  // FadeIn sets the volume to 0, so calling it before Play avoids a burst at full volume.
  if (m_fadeInWhenLoaded) FadeIn(m_fadeInDuration);
  s->SetBus(Bus());
  s->Play();
  EventPlaying.Raise();
  m_waitRoutine = StartCoroutine(WaitWhilePlaying());
}

Engine::Routine AudioChannel::DoPlayDelayed(float delay) {
  if (!m_audioSource || !m_audioSource->Clip()) {
    Complete(true);
    co_return;
  }
  // Set before the wait, yet Update cannot end the sound early, because m_didStart stays false
  // until the position moves.
  m_isPlaying = true;
  // Complete stops all coroutines, so stopping the channel during the delay cancels the start.
  co_await Engine::WaitForSeconds{delay};
  if (m_fadeInWhenLoaded) FadeIn(m_fadeInDuration);
  if (Engine::AudioSource* s = m_audioSource.Get()) {
    s->SetBus(Bus());
    s->Play();
  }
  // Started only after Play; during the delay the source is not playing, and the wait would end
  // the sound at once.
  m_waitRoutine = StartCoroutine(WaitWhilePlaying());
}

Engine::Routine AudioChannel::WaitWhilePlaying() {
  co_await Engine::WaitWhile{[this] { return IsPlaying(); }};
  Complete(true);
}

void AudioChannel::Update() {
  Engine::AudioSource* s = m_audioSource.Get();
  if (!m_isPlaying || !s || !m_audioClip) return;
  // Positions of 0, 0.4 and 0 on successive frames set the flag on the second and complete the
  // sound on the third.
  if (s->Time() > 0) m_didStart = true;
  if (IsDone()) Complete(true);
}

void AudioChannel::Complete(bool invokeCallback) {
  // Several end detectors and Stop can reach this for the same sound; the first one wins. The flag
  // is set before the callbacks run, so a callback that calls Stop returns here.
  if (m_isComplete) return;
  m_isComplete = true;
  m_isPlaying = false;
  if (m_waitRoutine) StopCoroutine(m_waitRoutine);
  if (invokeCallback && m_completeCallback) {
    // Runs a copy, so callbacks may change the channel's own list meanwhile.
    AudioCompleteDelegate callbacks = m_completeCallback;
    callbacks();
  }
  // Comes before Release, which clears the listeners, the key and the config they may want to
  // read.
  EventComplete.Raise();
  StopAllCoroutines();
  Release();
}

void AudioChannel::Release() {
  if (m_released) return;
  Debug(m_key + " Releasing");
  // Kept for the log line of a load that completes after the release.
  m_releasedKey = m_key;
  m_key.clear();
  if (Engine::AudioSource* s = m_audioSource.Get()) {
    s->Stop();
    s->SetClip(nullptr);
  }
  m_group = AudioGroup::NONE;
  m_audioClip = nullptr;
  m_config = nullptr;
  m_autoPlay = false;
  m_didStart = false;
  m_completeCallback.Clear();
  EventComplete.Clear();
  EventPlaying.Clear();
  EventLoaded.Clear();
  EventLoading.Clear();
  if (m_configLoadHandle.IsValid()) {
    UnsubscribeLoad();
    Engine::AssetLoader::Release(m_configLoadHandle);
  }
  m_configLoadHandle = {};
  m_completedId = m_destroyedId = 0;
  m_released = true;
  m_isChannelAvailable = true;
}

// Frees the load and its callbacks, which point at this object, without running the completion
// callback or EventComplete.
void AudioChannel::OnDestroy() { Release(); }

// ---- Fades ----

void AudioChannel::FadeOut(float duration) {
  if (m_fadingOut) return;
  if (m_fadingIn) {
    StopCoroutine(m_fadeRoutine);
    m_fadingIn = false;
  }
  m_fadingOut = true;
  // Starting from the current volume lets a fade-out take over a half-done fade-in without a jump.
  float start = m_audioSource ? m_audioSource->Volume() : 0.0f;
  m_fadeRoutine = StartCoroutine(DoFade(duration, start, 0.0f, &AudioChannel::HandleFadeOutComplete));
}

void AudioChannel::FadeIn(float duration) {
  if (m_fadingIn) return;
  // The target depends on the config's scale, so the request is stored and the start of playback
  // carries it out.
  if (!m_config) {
    m_fadeInWhenLoaded = true;
    m_fadeInDuration = duration;
    return;
  }
  float start = 0;
  if (m_fadingOut) {
    StopCoroutine(m_fadeRoutine);
    m_fadingOut = false;
    start = m_audioSource ? m_audioSource->Volume() : 0.0f;
  }
  m_fadingIn = true;
  m_fadeInWhenLoaded = false;
  float target = m_baseVolume * m_config->VolumeScale();
  SetVolume(0);
  m_fadeRoutine = StartCoroutine(DoFade(duration, start, target, &AudioChannel::HandleFadeInComplete));
}

// Interpolates linearly over the frame times: from 0.8 to 0 in 0.5 seconds, t = 0.25 gives 0.4.
// The clamp catches the last frame's overshoot. A duration of 0 skips the loop, and with it the
// division, and sets the target directly.
Engine::Routine AudioChannel::DoFade(float duration, float startVolume, float targetVolume,
                                     void (AudioChannel::*onComplete)()) {
  if (!m_isPlaying) co_await Engine::WaitForEndOfFrame{};
  float t = 0;
  while (t < duration) {
    t += Engine::Time::DeltaTime();
    SetVolume(startVolume + std::clamp(t / duration, 0.0f, 1.0f) * (targetVolume - startVolume));
    co_await Engine::WaitForNextFrame{};
  }
  SetVolume(targetVolume);
  (this->*onComplete)();
}

// A finished fade-out ends the sound as a normal completion, with the caller's callback, unlike
// Stop.
void AudioChannel::HandleFadeOutComplete() {
  m_fadingOut = false;
  Complete(true);
}

void AudioChannel::HandleFadeInComplete() { m_fadingIn = false; }

}  // namespace FernHall::Audio
