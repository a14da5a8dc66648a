#pragma once
// UIVideoPlayer: the panel that slides in after a rescue and plays the
// character's video, then slides out and raises Event_VideoFinished. The
// music is held silent while the video (with its own sound track) plays and
// afterwards sounds as the music switch says; the switch itself is never
// changed here. Lives as long as the map scene.
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/fx/video_player.h"
#include "game/shell/globals.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace MFN::Map {

class UIVideoPlayer : public Engine::Component {
 public:
  // Where the panel starts on activation (anchored y), whatever _positionOffScreen says.
  static constexpr float kStartPosition = 990;

  Engine::Ref<Engine::Image> _modal;          // dimming backdrop
  Engine::Ref<Engine::RectTransform> _panel;  // the sliding panel
  float _positionOnScreen = 0, _positionOffScreen = 0;
  float _animateInTime = 0, _animateOutTime = 0;
  Engine::Ref<Engine::VideoPlayer> _videoPlayer;
  std::vector<Engine::VideoClip> _videos;     // by character
  std::vector<Engine::AssetKey> _videoSounds; // by character: each video's sound track, played beside it
  Engine::AssetKey _sfx;

  Engine::Event<> Event_VideoFinished;

  void Show(Globals::CHARACTERS character, float delay);
  void PlayVideo(Globals::CHARACTERS character);
  // Also bound to the panel's close button.
  void UE_CloseVideo();
  void Hide();

 protected:
  void OnEnable() override;
  // Leaving the scene mid-video must not leave the music held.
  void OnDisable() override;

 private:
  Engine::VideoClip ClipOf(Globals::CHARACTERS character) const;
  Engine::AssetKey SoundOf(Globals::CHARACTERS character) const;
  void ReleaseSoundAhead();
  void OnVideoLoopPointReached(Engine::VideoPlayer* player);
  void Unsubscribe();
  void HoldMusic(bool held);

  bool _isShowing = false;  // between Show and the start of the slide out
  bool _holdsMusic = false;  // this panel has the music held
  Engine::AssetKey _playingSound;  // the sound track of the video on screen, until it closes
  Engine::AsyncOperationHandle _soundAhead;  // the next video's sound track, loaded while its panel slides in
  Engine::Event<Engine::VideoPlayer*>::Id _endSubscription = 0;
  Engine::Event<Engine::VideoPlayer*, const std::string&>::Id _errorSubscription = 0;
};

}  // namespace MFN::Map
