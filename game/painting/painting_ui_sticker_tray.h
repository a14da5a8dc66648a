#pragma once
// PaintingUIStickerTray: the sticker tray beside the page, shown while the
// sticker tool is picked: a tab per category, the open category's
// stickers as big buttons, and three sizes, each showing the chosen
// sticker at that size. It marks the chosen sticker, size and category,
// and says a sticker's name when it is picked. Built by the scene on the
// tray's object; the first time it opens the first sticker is chosen.
#include <string>
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace MFN::Painting {

class PaintingStateStickers;

class PaintingUIStickerTray : public Engine::Component {
 public:
  struct Tab {
    Engine::Ref<Engine::GameObject> page;  // the category's sticker buttons
    Engine::Ref<Engine::GameObject> on;    // the tab's open look
  };
  struct Sticker {
    std::string name;
    Engine::Ref<Engine::Sprite> sprite;
    Engine::Ref<Engine::GameObject> on;  // the button's chosen look
    Engine::AssetKey voName;
  };
  struct Size {
    Engine::Ref<Engine::GameObject> on;
    Engine::Ref<Engine::Image> icon;  // shows the chosen sticker
  };

  Engine::Ref<PaintingStateStickers> m_state;
  std::vector<Tab> m_tabs;
  std::vector<Sticker> m_stickers;
  std::vector<Size> m_sizes;  // smallest first, one per PaintingStateStickers size
  Engine::AssetKey m_sfxTap;

  void OpenCategory(int index);
  // Chooses the sticker for the next touch and says its name.
  void ChooseSticker(int index);
  void ChooseSize(int index);
  int openCategory() const { return m_openCategory; }

 protected:
  void OnEnable() override;

 private:
  void Choose(int index);
  void Refresh();

  int m_openCategory = 0;
};

}  // namespace MFN::Painting
