/*
 * Drives the audio manager from clicked controls. The play button toggles between PlayAudio and
 * StopAudio; PlayAudio keeps the returned channel and subscribes to its four events, and their
 * handlers move the button through SetState, which also sets its colour. HandleComplete ends the
 * cycle by unsubscribing and returning to Ready. The other controls make one call each and follow
 * no channel.
 */
#include "audio/audio_test_controls.h"

#include "audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"

namespace FernHall::Audio {

// ---- Play button ----

const char* AudioManagerTestPlayButton::ToString(State state) {
  switch (state) {
    case State::Playing: return "Playing";
    case State::Ready: return "Ready";
    case State::Loaded: return "Loaded";
    case State::Loading: return "Loading";
  }
  return "Ready";
}

void AudioManagerTestPlayButton::Awake() { m_image = GetComponent<Engine::Image>(); }

void AudioManagerTestPlayButton::OnPointerClick(Engine::PointerEventData&) {
  if (m_currentState == State::Playing)
    StopAudio();
  else
    PlayAudio();
}

void AudioManagerTestPlayButton::PlayAudio() {
  AudioManager* manager = AudioManager::Instance();
  AudioChannel* channel = nullptr;
  // The third argument is the completion callback, left null because the button listens to the
  // channel's events. NONE returns before anything changes.
  switch (m_group) {
    case AudioGroup::MUSIC: channel = manager->PlayMusic(m_asset, m_delay, nullptr); break;
    case AudioGroup::VO: channel = manager->PlayVO(m_asset, m_delay, nullptr); break;
    case AudioGroup::SFX: channel = manager->PlaySFX(m_asset, m_delay, nullptr); break;
    case AudioGroup::NONE: return;
  }
  if (!channel) return;  // an invalid key: the button stays as it was
  // A button that starts a second sound follows only the new one.
  if (m_audioChannel.Get() != channel) Unsubscribe();
  m_audioChannel = channel;
  m_subscriptions[0] = channel->EventLoading.Subscribe([this] { HandleLoading(); });
  m_subscriptions[1] = channel->EventLoaded.Subscribe([this] { HandleLoaded(); });
  m_subscriptions[2] = channel->EventPlaying.Subscribe([this] { HandlePlaying(); });
  m_subscriptions[3] = channel->EventComplete.Subscribe([this] { HandleComplete(); });
  // Set at once, without waiting for EventPlaying, so that the next click stops the sound even
  // while it is still loading.
  SetState(State::Playing);
}

void AudioManagerTestPlayButton::StopAudio() {
  // Leaves the state alone; only HandleComplete puts the button back to Ready.
  if (AudioChannel* channel = m_audioChannel.Get()) channel->Complete(false);
}

void AudioManagerTestPlayButton::HandleComplete() {
  // Must run while m_audioChannel is still set, since Unsubscribe goes through it to detach the
  // handlers.
  Unsubscribe();
  m_audioChannel = nullptr;
  SetState(State::Ready);
}

void AudioManagerTestPlayButton::Unsubscribe() {
  if (AudioChannel* c = m_audioChannel.Get()) {
    c->EventLoading.Unsubscribe(m_subscriptions[0]);
    c->EventLoaded.Unsubscribe(m_subscriptions[1]);
    c->EventPlaying.Unsubscribe(m_subscriptions[2]);
    c->EventComplete.Unsubscribe(m_subscriptions[3]);
  }
  for (auto& id : m_subscriptions) id = 0;
}

void AudioManagerTestPlayButton::OnDisable() { Unsubscribe(); }  // the sound plays on

void AudioManagerTestPlayButton::SetState(State state) {
  if (state == State::Loaded || state == State::Loading) {
    // Loading reports do not replace Playing, which keeps the button green and the next click a
    // stop.
    if (m_currentState == State::Playing) return;
    if (m_image) m_image->SetColor(Engine::Color(1, 235 / 255.0f, 4 / 255.0f, 1));
  } else if (m_image) {
    m_image->SetColor(state == State::Playing ? Engine::Color(0, 1, 0, 1) : Engine::Color(1, 1, 1, 1));
  }
  m_currentState = state;
  Engine::Log::Info(std::string("Change State: ") + ToString(state));
}

// ---- Group buttons ----

void AudioManagerTestFadeOutButton::OnPointerClick(Engine::PointerEventData&) {
  if (m_group != AudioGroup::NONE) AudioManager::Instance()->FadeOutAll(m_group, 2.0f);
}

void AudioManagerTestStopButton::OnPointerClick(Engine::PointerEventData&) {
  if (m_group != AudioGroup::NONE) AudioManager::Instance()->StopAll(m_group);
}

void AudioManagerTestReloadSceneButton::OnPointerClick(Engine::PointerEventData&) {
  if (!m_enabled) return;
  // Cleared before the load, so a second click cannot ask for another reload.
  m_enabled = false;
  if (Engine::Scene* active = Engine::SceneManager::GetActiveScene()) Engine::SceneManager::LoadScene(active->Name());
}

// nullptr converts to the callback type but not to float, so this picks the overload without a
// delay.
void AudioPlaySFX::UE_Play() { AudioManager::Instance()->PlaySFX(_sfx, nullptr); }

}  // namespace FernHall::Audio
