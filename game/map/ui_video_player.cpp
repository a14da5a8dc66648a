#include "game/map/ui_video_player.h"

#include "audio/audio_config.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/map/detail/map_audio.h"

namespace MFN::Map {

void UIVideoPlayer::OnEnable() {
  // Replaces y alone, so the panel keeps the x it was laid out with.
  if (auto* panel = _panel.Get()) panel->SetAnchoredPosition({panel->AnchoredPosition().x, kStartPosition});
}

void UIVideoPlayer::OnDisable() {
  HoldMusic(false);
  ReleaseSoundAhead();
}

void UIVideoPlayer::ReleaseSoundAhead() {
  if (_soundAhead.IsValid()) Engine::AssetLoader::Release(_soundAhead);
  _soundAhead = {};
}

void UIVideoPlayer::HoldMusic(bool held) {
  // Repeated calls with the same value do nothing, so OnDisable after a finished slide out
  // releases nothing twice. The flag changes only once an audio manager has been given the
  // request.
  if (held == _holdsMusic) return;
  auto* audio = FernHall::Audio::AudioManager::Instance();
  if (!audio) return;
  audio->HoldMusic(held);
  _holdsMusic = held;
}

Engine::VideoClip UIVideoPlayer::ClipOf(Globals::CHARACTERS character) const {
  const auto i = static_cast<size_t>(character);
  return i < _videos.size() ? _videos[i] : Engine::VideoClip{};
}

Engine::AssetKey UIVideoPlayer::SoundOf(Globals::CHARACTERS character) const {
  const auto i = static_cast<size_t>(character);
  return i < _videoSounds.size() ? _videoSounds[i] : Engine::AssetKey{};
}

void UIVideoPlayer::Show(Globals::CHARACTERS character, float delay) {
  _isShowing = true;
  // The clip is opened and its first frame decoded on a worker while the
  // panel slides in, so the frame the panel arrives in only takes the result.
  // A video still on the panel is left alone until the panel arrives.
  if (Engine::VideoPlayer* player = _videoPlayer.Get(); player && !player->IsPrepared()) {
    player->SetClip(ClipOf(character));
    player->PrepareAhead();
    // Its sound track is loaded meanwhile too (and held until the video
    // closes), so starting it takes no decode in that frame either. A key
    // that names nothing is left for the play to report.
    const Engine::AssetKey sound = SoundOf(character);
    if (sound.IsSet() && !_soundAhead.IsValid() && !Engine::AssetLoader::Locate(sound.RuntimeKey()).empty())
      _soundAhead = Engine::AssetLoader::LoadAssetAsync<FernHall::Audio::AudioConfig>(sound.RuntimeKey());
  }
  Engine::Ref<UIVideoPlayer> self(this);
  if (auto* panel = _panel.Get())
    Engine::Tween::AnchoredY(panel, _positionOnScreen, _animateInTime)
        .SetDelay(delay)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([self, character] {
          if (!self) return;
          self->HoldMusic(true);
          self->PlayVideo(character);
        });
  if (auto* modal = _modal.Get()) Engine::Tween::Alpha(modal, 0.3f, 0.2f).SetDelay(delay);
  detail::PlaySfx(_sfx, delay);
}

void UIVideoPlayer::PlayVideo(Globals::CHARACTERS character) {
  Engine::VideoPlayer* player = _videoPlayer.Get();
  if (!player) {
    Hide();
    return;
  }
  player->SetClip(ClipOf(character));
  Unsubscribe();
  _endSubscription = player->LoopPointReached.Subscribe([this](Engine::VideoPlayer* p) { OnVideoLoopPointReached(p); });
  // A clip that cannot be played closes the panel like one that has ended, so the map goes on.
  _errorSubscription =
      player->ErrorReceived.Subscribe([this](Engine::VideoPlayer* p, const std::string&) { OnVideoLoopPointReached(p); });
  player->Play();
  // The engine's player shows pictures only; the sound track is its own clip.
  _playingSound = SoundOf(character);
  detail::PlaySfx(_playingSound);
}

void UIVideoPlayer::OnVideoLoopPointReached(Engine::VideoPlayer*) { UE_CloseVideo(); }

void UIVideoPlayer::Unsubscribe() {
  if (Engine::VideoPlayer* player = _videoPlayer.Get()) {
    player->LoopPointReached.Unsubscribe(_endSubscription);
    player->ErrorReceived.Unsubscribe(_errorSubscription);
  }
  _endSubscription = _errorSubscription = 0;
}

void UIVideoPlayer::UE_CloseVideo() {
  // Once only per Show: a second close (button and end of clip) would switch the music back a second time.
  if (!_isShowing) return;
  _isShowing = false;
  if (Engine::VideoPlayer* player = _videoPlayer.Get()) {
    player->Stop();
    Unsubscribe();
    if (auto* target = dynamic_cast<Engine::RenderTexture*>(player->TargetTexture())) target->Release();
  }
  if (auto* audio = FernHall::Audio::AudioManager::Instance(); audio && _playingSound.IsSet()) audio->Stop(_playingSound);
  _playingSound = {};
  ReleaseSoundAhead();
  Hide();
}

void UIVideoPlayer::Hide() {
  Engine::Ref<UIVideoPlayer> self(this);
  if (auto* panel = _panel.Get())
    Engine::Tween::AnchoredY(panel, _positionOffScreen, _animateOutTime)
        .SetEase(Engine::Ease::InBack)
        .OnComplete([self] {
          if (!self) return;
          // Released before the event is raised, so listeners run with the hold already ended.
          self->HoldMusic(false);
          self->Event_VideoFinished.Raise();
        });
  if (auto* modal = _modal.Get()) Engine::Tween::Alpha(modal, 0.0f, 0.1f);
  detail::PlaySfx(_sfx);
}

}  // namespace MFN::Map
