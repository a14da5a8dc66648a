#pragma once
// PaintingStateStickers: the sticker tool's state. While it is active the
// sticker tray replaces the palette. A touch on the page lifts the chosen
// sticker to the finger, where it follows while the finger moves; on lift
// it is stamped into the front-most canvas under the finger, under the
// line art, and becomes part of the picture (saved, recorded, one undo
// step). A sticker lifted off every canvas goes back to the tray unstamped.
// Lives on its state object; the preview and pictures it refers to belong
// to the scene.
#include <string>
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/game_object.h"
#include "painting/canvas/painting_input_controller.h"
#include "painting/canvas/painting_logic.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace FernHall::Games::Painting {
class PaintingCanvasController;
}

namespace MFN::Painting {

class PaintingStateStickers : public FernHall::Games::Painting::PaintingInputController {
 public:
  // The sizes a child can pick: world units per picture pixel (a 192-pixel
  // picture is then 86, 134 or 192 units wide on a 480-unit page).
  static constexpr float c_sizes[] = {0.45f, 0.7f, 1.0f};
  static constexpr int c_sizeCount = 3;
  // The lifted sticker shows this much larger than it will stick.
  static constexpr float c_liftedScale = 1.08f;

  std::vector<Engine::Ref<Engine::GameObject>> m_tray;  // the tray's parts, shown while the tool is on (a capture too)
  Engine::Ref<Engine::GameObject> m_palette;            // hidden meanwhile: stickers bring their own colours
  Engine::Ref<Engine::SpriteRenderer> m_preview;        // the lifted sticker, drawn above the page
  Engine::AssetKey m_sfxPlace;                          // a sticker sticks
  Engine::AssetKey m_voTray;                            // spoken as the tray opens

  // The sticker the next touch places: its name (for the record) and picture.
  void Choose(const std::string& name, Engine::Sprite* sprite);
  void SetSize(int index);
  const std::string& chosen() const { return m_chosen; }
  int sizeIndex() const { return m_sizeIndex; }
  float scale() const { return c_sizes[m_sizeIndex]; }
  bool lifted() const { return m_target.Get() != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Begin(Engine::Vector2 position) override;
  void Continue(Engine::Vector2 position) override;
  void End(Engine::Vector2 position) override;

 private:
  // The front-most canvas of the page under a world position; none off the page.
  FernHall::Games::Painting::PaintingCanvasController* CanvasAt(Engine::Vector2 position) const;
  void ShowLifted(Engine::Vector2 position);
  void PutDown();

  std::string m_chosen;
  Engine::Ref<Engine::Sprite> m_sprite;
  int m_sizeIndex = 1;
  bool m_trayExplained = false;
  Engine::Ref<FernHall::Games::Painting::PaintingCanvasController> m_target;  // while a sticker is lifted
};

}  // namespace MFN::Painting
