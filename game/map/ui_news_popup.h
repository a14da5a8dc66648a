#pragma once
// UiNewsPopup: the news panel. It slides in, plays a chain of voice-over
// lines, waits a moment and slides out, then raises Event_Complete. Its
// headline and caption name the friend the broadcast is about. Reused for
// every broadcast; lives as long as the map scene.
#include <string>
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/shell/globals.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace MFN::Map {

class UiNewsPopup : public Engine::Component {
 public:
  float _positionOnScreen = 0, _positionOffScreen = 0;  // anchored y shown / hidden
  float _animateInTime = 0, _animateOutTime = 0;        // seconds
  float _delayAfterVoCompletes = 0;                     // seconds between the last line and the slide out
  Engine::AssetKey _sfx;                                // sliding sound, both ways
  Engine::Ref<Engine::Text> _headline, _caption;        // the panel's two text lines (may be unset)
  std::vector<std::string> _headlines, _captions;       // by character: "Dusk needs help!", the news itself
  std::string _introHeadline, _introCaption;            // a broadcast about no one in particular

  Engine::Event<> Event_Complete;

  // Shows `character`'s headline and caption (the intro's for None).
  void Show(Globals::CHARACTERS character, std::vector<Engine::AssetKey> audioClipReference, float delay);
  void Hide();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowTexts(Globals::CHARACTERS character);
  void OnVOComplete() { Hide(); }
  void NewsOut() { Event_Complete.Raise(); }

  Engine::Ref<Engine::RectTransform> _panelTransform;
};

}  // namespace MFN::Map
