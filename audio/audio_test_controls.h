#pragma once
// On-screen controls for trying the audio system: a play button that plays
// one sound and shows its channel's state by colour, fade-out and stop
// buttons acting on one group, a button that reloads the current scene (to
// try sound across scene loads), and AudioPlaySFX, which a UI event can bind
// to play one sound effect. Each reacts to a pointer click on its own object
// and goes through the audio manager.
#include "audio/audio_channel.h"
#include "audio/audio_types.h"
#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/ui/event_data.h"

namespace Engine {
class Image;
}

namespace FernHall::Audio {

class AudioManagerTestPlayButton : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  enum class State { Playing = 0, Ready = 1, Loaded = 2, Loading = 3 };
  static const char* ToString(State state);

  // Editor settings.
  void SetAsset(Engine::AssetKey asset) { m_asset = std::move(asset); }
  void SetGroup(AudioGroup group) { m_group = group; }
  void SetDelay(float seconds) { m_delay = seconds; }

  State CurrentState() const { return m_currentState; }
  AudioChannel* Channel() const { return m_audioChannel.Get(); }

  void OnPointerClick(Engine::PointerEventData& data) override;
  void PlayAudio();
  void StopAudio();

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override { Unsubscribe(); }

 private:
  void SetState(State state);
  void Unsubscribe();
  void HandleLoading() { SetState(State::Loading); }
  void HandleLoaded() { SetState(State::Loaded); }
  void HandlePlaying() { SetState(State::Playing); }
  void HandleComplete();

  Engine::AssetKey m_asset;
  AudioGroup m_group = AudioGroup::NONE;
  float m_delay = 0;
  Engine::Ref<Engine::Image> m_image;
  Engine::Ref<AudioChannel> m_audioChannel;
  State m_currentState = State::Ready;
  // Subscriptions on m_audioChannel's four events, in the order loading, loaded, playing, complete.
  Engine::Event<>::Id m_subscriptions[4] = {0, 0, 0, 0};
};

class AudioManagerTestFadeOutButton : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  void SetGroup(AudioGroup group) { m_group = group; }
  // Fades every sound of the group out over 2 s; nothing for NONE.
  void OnPointerClick(Engine::PointerEventData& data) override;

 private:
  AudioGroup m_group = AudioGroup::NONE;
};

class AudioManagerTestStopButton : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  void SetGroup(AudioGroup group) { m_group = group; }
  // Stops every sound of the group; nothing for NONE.
  void OnPointerClick(Engine::PointerEventData& data) override;

 private:
  AudioGroup m_group = AudioGroup::NONE;
};

class AudioManagerTestReloadSceneButton : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  // Reloads the active scene, once in the life of the button.
  void OnPointerClick(Engine::PointerEventData& data) override;
  bool Enabled() const { return m_enabled; }

 private:
  bool m_enabled = true;
};

class AudioPlaySFX : public Engine::Component {
 public:
  void SetSfx(Engine::AssetKey sfx) { _sfx = std::move(sfx); }
  // Bound to a UI event: plays the sound effect.
  void UE_Play();

 private:
  Engine::AssetKey _sfx;
};

}  // namespace FernHall::Audio
