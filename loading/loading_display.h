#pragma once
// LoadingDisplay: the loading screen's panel, on the root of the display
// template. The LoadingManager creates it once as a child of its own object
// and switches it on and off; the display's animator plays "Show" and "Hide",
// whose clips call ShowAnimationEvent and HideAnimationEvent at their ends.
// Every part but the animator may be left unset.
#include "engine/assets/asset_key.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/fx/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Fernhall::Loading {

class LoadingDisplay : public Engine::Component {
 public:
  Engine::Event<> Event_ShowComplete;
  Engine::Event<> Event_HideComplete;

  // Parts of the display, set when the template is built.
  Engine::Ref<Engine::Animator> Animator;
  Engine::Ref<Engine::GameObject> IconWheel;
  Engine::Ref<Engine::Image> BackgroundImage;
  Engine::Ref<Engine::GameObject> BarHolder;
  Engine::Ref<Engine::Image> BarFillMask;
  Engine::Ref<Engine::GameObject> TextHolder;
  Engine::Ref<Engine::Text> PercentLoadedText;

  // Sound effect played when the display first becomes visible.
  void SetSfxShow(Engine::AssetKey key) { _sfxShow = std::move(key); }
  void SetSfxHide(Engine::AssetKey key) { _sfxHide = std::move(key); }

  void ShowAnimationEvent();
  void HideAnimationEvent();

 protected:
  void Start() override;

 private:
  Engine::AssetKey _sfxShow;
  Engine::AssetKey _sfxHide;  // kept beside _sfxShow for the art; nothing plays it
};

}  // namespace Fernhall::Loading
