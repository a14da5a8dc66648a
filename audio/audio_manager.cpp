/*
 * Plays, fades and stops sounds on a pool of channels, with a different rule per group. Sound
 * effects go straight to Play, music and voice-over pass through MusicRule and VoiceOverRule
 * first, and chains feed themselves through completion callbacks. Lookups by key or group walk the
 * pool in creation order and stop at the first match. Init reads the three switches from stored
 * preferences; a toggle then pushes the new volume to the loaded channels of its group and raises
 * the event.
 */
#include "audio/audio_manager.h"

#include <deque>

#include "audio/audio_config_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/storage/preferences_store.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AudioManager"};

namespace FernHall::Audio {
namespace {

// An AssetKey is valid when it is present and its runtime key is well formed.
bool IsValidKey(const Engine::AssetKey& key) { return key.IsSet() && key.RuntimeKeyIsValid(); }
bool IsValidKey(const std::string&) { return true; }  // text keys are checked by the channel


}  // namespace

// Held by shared_ptr because each step's completion callback needs it after PlayVOChain has
// returned. `keys` holds only the lines not started yet.
struct AudioManager::ChainState {
  std::deque<Engine::AssetKey> keys;
  AudioCompleteDelegate onComplete;
};

// ---- Switches ----

void AudioManager::Init() {
  kLog.Info("Init.");
  AudioConfigLoader::RegisterAssetTypes();
  // An absent preference reads as 0, which equals AUDIO_ON, so a first run starts with all three
  // switches on.
  m_musicOn = Engine::PreferencesStore::GetInt(KEY_MUSIC_ON, 0) == AUDIO_ON;
  m_sfxOn = Engine::PreferencesStore::GetInt(KEY_SFX_ON, 0) == AUDIO_ON;
  m_voOn = Engine::PreferencesStore::GetInt(KEY_VO_ON, 0) == AUDIO_ON;
}

void AudioManager::HoldMusic(bool held) {
  // On the mixer's music bus: music that starts or fades meanwhile stays
  // silent too, and the channels' own volumes keep following the switch.
  m_musicHeld = held;
  Engine::AudioSystem::Mixer().SetBusGain(Engine::AudioBus::Music, held ? 0.0f : 1.0f);
  Engine::Log::Info(held ? std::string("[AudioManager] Music held for a video")
                         : std::string("[AudioManager] Music released: it plays as its switch says (") +
                               (m_musicOn ? "on" : "off") + ")");
}

float AudioManager::GetVolume(AudioGroup group) const {
  switch (group) {
    case AudioGroup::MUSIC: return m_musicOn ? 1.0f : 0.0f;
    case AudioGroup::SFX: return m_sfxOn ? 1.0f : 0.0f;
    case AudioGroup::VO: return m_voOn ? 1.0f : 0.0f;
    case AudioGroup::NONE: break;
  }
  return 1.0f;
}

// The loaded config's group decides, not the one passed to Play. With a volume scale of 0.8,
// switching off sets 0.8 * 0 = 0 and switching on sets 0.8 again.
void AudioManager::ApplySwitch(AudioGroup group, bool on) {
  // Only loaded sounds follow; their load-time base volume stays, so a later
  // fade-in still aims at the volume the sound loaded with.
  for (AudioChannel* c : Channels())
    if (c->Config() && c->Config()->Group() == group) c->SetVolume(c->Config()->VolumeScale() * (on ? 1.0f : 0.0f));
  VolumeChangeEvent.Raise();
}

bool AudioManager::ToggleMusic() {
  m_musicOn = !m_musicOn;
  ApplySwitch(AudioGroup::MUSIC, m_musicOn);
  return m_musicOn;
}

bool AudioManager::ToggleSFX() {
  m_sfxOn = !m_sfxOn;
  ApplySwitch(AudioGroup::SFX, m_sfxOn);
  return m_sfxOn;
}

bool AudioManager::ToggleVO() {
  m_voOn = !m_voOn;
  ApplySwitch(AudioGroup::VO, m_voOn);
  return m_voOn;
}

// ---- Pool ----

std::vector<AudioChannel*> AudioManager::Channels() const {
  // A snapshot: a loop over it is not invalidated if something it calls adds a channel to
  // m_channels. References that yield null are left out.
  std::vector<AudioChannel*> out;
  for (const auto& c : m_channels)
    if (AudioChannel* p = c.Get()) out.push_back(p);
  return out;
}

// Reuses the first free channel in creation order and grows the pool only when none is free.
AudioChannel* AudioManager::GetAvailableChannel() {
  for (AudioChannel* c : Channels())
    if (c->IsAvailable()) return c;
  return CreateChannel();
}

AudioChannel* AudioManager::CreateChannel() {
  auto* go = Engine::GameObject::Create("Audio Channel " + std::to_string(m_channelIndex), GetTransform());
  auto* channel = go->AddComponent<AudioChannel>();
  m_channels.emplace_back(channel);
  ++m_channelIndex;
  return channel;
}

AudioChannel* AudioManager::MatchByKey(const std::string& key) const {
  if (key.empty()) return nullptr;  // a free channel's key is none, never a match
  for (AudioChannel* c : Channels())
    if (c->Key() == key) return c;
  return nullptr;
}

// Takes the first channel of the group whatever its state, and later ones are not consulted.
// FadeOutAll and StopAll are the forms that reach the whole group.
AudioChannel* AudioManager::MatchByGroup(AudioGroup group) const {
  for (AudioChannel* c : Channels())
    if (c->Group() == group) return c;
  return nullptr;
}

// ---- Play rules ----

template <class Key>
AudioChannel* AudioManager::Play(const Key& key, AudioGroup group, const float* delay, AudioCompleteDelegate onComplete) {
  // An invalid key counts as finished at once, so a caller that waits on the callback still goes
  // on.
  if (!IsValidKey(key)) {
    if (onComplete) onComplete();
    return nullptr;
  }
  AudioChannel* channel = GetAvailableChannel();
  // Null means no delay was given; a pointer to 0 still takes the channel's delayed overload.
  if (delay)
    channel->Play(key, group, *delay, std::move(onComplete));
  else
    channel->Play(key, group, std::move(onComplete));
  return channel;
}

template <class Key>
AudioChannel* AudioManager::MusicRule(const Key& key, const float* delay, AudioCompleteDelegate onComplete) {
  // Asking for the track that is already playing does not restart it; one caught in mid-fade is
  // faded in over half a second.
  if (IsPlaying(key)) {
    AudioChannel* channel = GetChannel(key);
    if (channel->IsFading()) channel->FadeIn(0.5f);
    return channel;
  }
  // A local copy, so the half second can be added without touching the caller's value. With a
  // delay of 2 and music playing, the new track starts at 2.5 s; with no delay it starts at 0.5 s,
  // halfway through the old track's one-second fade.
  float later = delay ? *delay : 0.0f;
  if (IsPlaying(AudioGroup::MUSIC)) {
    FadeOutAll(AudioGroup::MUSIC, 1.0f);
    later += 0.5f;
    delay = &later;
  }
  return Play(key, AudioGroup::MUSIC, delay, std::move(onComplete));
}

template <class Key>
AudioChannel* AudioManager::VoiceOverRule(const Key& key, const float* delay, AudioCompleteDelegate onComplete) {
  // Checked here as well as in Play, because StopAll below would otherwise cut off the current
  // line for a key that cannot be played.
  if (!IsValidKey(key)) {
    if (onComplete) onComplete();
    return nullptr;
  }
  AudioChannel* playing = nullptr;
  // IsPlayingVO fills `playing` before the right side reads it, and returns true only for a
  // non-null channel. A refused request completes at once and gets back the channel of the line
  // that keeps playing, not one of its own.
  if (IsPlayingVO(playing) && playing->CannotOverride()) {
    if (onComplete) onComplete();
    return playing;
  }
  // Has to come before Play, or the new line's own channel would be stopped with the group.
  StopAll(AudioGroup::VO);
  return Play(key, AudioGroup::VO, delay, std::move(onComplete));
}

// No rule applies to effects, so they can overlap. The overloads with a delay pass the address of
// their own parameter, which is read before the call returns.
AudioChannel* AudioManager::PlaySFX(const std::string& k, AudioCompleteDelegate cb) { return Play(k, AudioGroup::SFX, nullptr, std::move(cb)); }
AudioChannel* AudioManager::PlaySFX(const Engine::AssetKey& k, AudioCompleteDelegate cb) { return Play(k, AudioGroup::SFX, nullptr, std::move(cb)); }
AudioChannel* AudioManager::PlaySFX(const std::string& k, float d, AudioCompleteDelegate cb) { return Play(k, AudioGroup::SFX, &d, std::move(cb)); }
AudioChannel* AudioManager::PlaySFX(const Engine::AssetKey& k, float d, AudioCompleteDelegate cb) { return Play(k, AudioGroup::SFX, &d, std::move(cb)); }
AudioChannel* AudioManager::PlayMusic(const std::string& k, AudioCompleteDelegate cb) { return MusicRule(k, nullptr, std::move(cb)); }
AudioChannel* AudioManager::PlayMusic(const Engine::AssetKey& k, AudioCompleteDelegate cb) { return MusicRule(k, nullptr, std::move(cb)); }
AudioChannel* AudioManager::PlayMusic(const std::string& k, float d, AudioCompleteDelegate cb) { return MusicRule(k, &d, std::move(cb)); }
AudioChannel* AudioManager::PlayMusic(const Engine::AssetKey& k, float d, AudioCompleteDelegate cb) { return MusicRule(k, &d, std::move(cb)); }
AudioChannel* AudioManager::PlayVO(const std::string& k, AudioCompleteDelegate cb) { return VoiceOverRule(k, nullptr, std::move(cb)); }
AudioChannel* AudioManager::PlayVO(const Engine::AssetKey& k, AudioCompleteDelegate cb) { return VoiceOverRule(k, nullptr, std::move(cb)); }
AudioChannel* AudioManager::PlayVO(const std::string& k, float d, AudioCompleteDelegate cb) { return VoiceOverRule(k, &d, std::move(cb)); }
AudioChannel* AudioManager::PlayVO(const Engine::AssetKey& k, float d, AudioCompleteDelegate cb) { return VoiceOverRule(k, &d, std::move(cb)); }

AudioChannel* AudioManager::PlayVOChain(std::vector<Engine::AssetKey> keys, float delay, AudioCompleteDelegate onComplete) {
  auto chain = std::make_shared<ChainState>();
  chain->keys.assign(keys.begin(), keys.end());
  chain->onComplete = std::move(onComplete);
  return ChainStep(std::move(chain), delay);
}

// Plays one line and leaves the next to its completion callback. For keys A, B, C: A is popped and
// played with `delay`; when it completes, B follows with no delay, then C, after which the list is
// empty and onComplete runs. Only A's channel goes back to the caller.
AudioChannel* AudioManager::ChainStep(std::shared_ptr<ChainState> chain, float delay) {
  if (chain->keys.empty()) {
    Engine::Log::Error("Chain is less than one");
    return nullptr;
  }
  // Copied, not referenced, since pop_front destroys the front element.
  Engine::AssetKey key = chain->keys.front();
  chain->keys.pop_front();
  // A chain neither stops other voice-over nor waits for it: it ends here, silently.
  if (!IsValidKey(key) || IsPlayingVO()) return nullptr;
  AudioChannel* channel = GetAvailableChannel();
  channel->Play(key, AudioGroup::VO, delay, [this, chain] {
    if (!chain->keys.empty())
      ChainStep(chain, 0.0f);
    else if (chain->onComplete)
      chain->onComplete();
  });
  return channel;
}

// ---- Fades and stops ----

void AudioManager::FadeOut(const std::string& key, float duration) {
  if (AudioChannel* c = MatchByKey(key); c && c->Group() != AudioGroup::SFX) c->FadeOut(duration);
}

void AudioManager::FadeOut(AudioGroup group, float duration) {
  if (group == AudioGroup::SFX) return;
  if (AudioChannel* c = MatchByGroup(group)) c->FadeOut(duration);
}

// Spares sound effects, whereas the group overload below fades them when SFX is asked for.
void AudioManager::FadeOutAll(float duration) {
  for (AudioChannel* c : Channels())
    if (c->Group() != AudioGroup::SFX) c->FadeOut(duration);
}

void AudioManager::FadeOutAll(AudioGroup group, float duration) {
  for (AudioChannel* c : Channels())
    if (c->Group() == group) c->FadeOut(duration);
}

void AudioManager::FadeIn(const std::string& key, float duration) {
  if (AudioChannel* c = MatchByKey(key); c && c->Group() != AudioGroup::SFX) c->FadeIn(duration);
}

void AudioManager::FadeIn(AudioGroup group, float duration) {
  if (group == AudioGroup::SFX) return;
  if (AudioChannel* c = MatchByGroup(group)) c->FadeIn(duration);
}

void AudioManager::Stop(const Engine::AssetKey& reference) {
  if (!reference.IsSet() || reference.RuntimeKey().empty()) return;
  Stop(reference.RuntimeKey());
}

// Ends one channel only; if the same key is on several, the later-created ones carry on.
void AudioManager::Stop(const std::string& key) {
  if (AudioChannel* c = MatchByKey(key)) c->Stop();
}

void AudioManager::StopAll() {
  for (AudioChannel* c : Channels()) c->Stop();
}

void AudioManager::StopAll(AudioGroup group) {
  for (AudioChannel* c : Channels())
    if (c->Group() == group) c->Stop();
}

// ---- Queries ----

bool AudioManager::IsPlaying(const std::string& key) const {
  AudioChannel* c = MatchByKey(key);
  return c && c->IsPlaying();
}

bool AudioManager::IsPlaying(const Engine::AssetKey& reference) const {
  if (!IsValidKey(reference)) return false;
  return IsPlaying(reference.AssetGUID());
}

bool AudioManager::IsPlaying(const std::vector<std::string>& keys) const {
  for (const std::string& key : keys)
    if (IsPlaying(key)) return true;
  return false;
}

bool AudioManager::IsPlaying(AudioGroup group) const {
  AudioChannel* c = MatchByGroup(group);
  return c && c->IsPlaying();
}

bool AudioManager::IsPlayingVO() const { return IsPlaying(AudioGroup::VO); }

bool AudioManager::IsPlayingVO(AudioChannel*& outChannelEntry) const {
  // Set even when the result is false: it may then hold a voice-over channel that is not playing,
  // or null.
  outChannelEntry = MatchByGroup(AudioGroup::VO);
  return outChannelEntry && outChannelEntry->IsPlaying();
}

AudioChannel* AudioManager::GetChannel(const std::string& key) const { return MatchByKey(key); }

AudioChannel* AudioManager::GetChannel(const Engine::AssetKey& key) const { return MatchByKey(key.RuntimeKey()); }

float AudioManager::GetLength(const std::string& key) const {
  AudioChannel* c = MatchByKey(key);
  return c ? c->Length() : 0.0f;
}

}  // namespace FernHall::Audio
