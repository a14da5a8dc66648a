#pragma once
// UiRescuePopup: the tablet window that shows a character and a preview of
// the line art to paint, with a paint button. Reused for every alert; lives
// as long as the map scene.
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/ease.h"
#include "game/shell/globals.h"

namespace Engine {
class WindowPanel;
}

namespace MFN::Map {

class UiRescuePopup : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::GameObject>> _characters;       // tablet pictures, by character
  std::vector<Engine::Ref<Engine::GameObject>> _lineartPreviews;  // line-art previews, by character
  Engine::Ref<Engine::GameObject> _tablet;                        // zooms when painting starts
  float _tabletTransitionScale = 1;
  Engine::Ease _tabletTransitionType = Engine::Ease::Linear;
  Engine::AssetKey _sfxShow, _sfxHide;

  Engine::Event<Globals::CHARACTERS> Event_PaintTap;
  Engine::Event<> Event_Hide;

  Globals::CHARACTERS ShownCharacter() const { return _character; }

  void Show(Globals::CHARACTERS character);
  // Does not close the window: the window's own close control does, and calls this.
  void Hide();
  // The paint button: the tablet zooms and Event_PaintTap is raised at once.
  void UE_PaintCharacter();

 protected:
  void OnEnable() override;

 private:
  Engine::Ref<Engine::WindowPanel> _window;
  Globals::CHARACTERS _character = Globals::CHARACTERS::Colonel_Wemby;
};

}  // namespace MFN::Map
