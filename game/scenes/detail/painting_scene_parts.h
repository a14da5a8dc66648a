#pragma once
// Building blocks of the painting scene: the brushes the tools paint with
// (owned by a component on the activity, so they live as long as the scene),
// where its UI pictures are, and the parts its controls are wired to.
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/scenes/detail/scene_kit.h"
#include "painting/brush/painting_brush.h"

namespace Engine {
class Canvas;
class ParticleSystem;
}  // namespace Engine
namespace MFN::Painting {
class PaintingLogic;
class PaintingStateBucket;
class PaintingStateCapture;
class PaintingStateDraw;
class PaintingStateIntro;
class PaintingStateStickers;
}  // namespace MFN::Painting

namespace MFN::Scenes::detail {

// World units = screen pixels from the screen's centre; the page's centre.
constexpr Engine::Vector2 kPageCentre{-24, 28};
constexpr Engine::Color kInk{0.24f, 0.17f, 0.16f, 1};
// The warm yellow of a selected tool, the countdown's disc and the fresh page's hint.
constexpr Engine::Color kSunflower{1.0f, 0.82f, 0.25f, 1};
constexpr Engine::Color kSky{0.62f, 0.84f, 0.96f, 1};

// The file of one of the activity's UI pictures: "button" is content/painting/ui/button.png.
std::string UiArt(const std::string& name);

class PaintingBrushes : public Engine::Component {
 public:
  // content/brushes/<name>.json; none when it does not load.
  FernHall::Games::Painting::Tools::PaintingBrush* Get(const std::string& name);

 private:
  std::map<std::string, std::shared_ptr<FernHall::Games::Painting::Tools::PaintingBrush>> m_brushes;
};

// A rounded button face (`face` tint) with an icon; the face takes the touches.
Engine::GameObject* ButtonFace(const Kit::Ui& ui, const Kit::Element& element, const std::string& icon,
                               Engine::Color face = Engine::Color::white());

struct PaintingSceneParts {
  PaintingBrushes* brushes = nullptr;
  MFN::Painting::PaintingLogic* logic = nullptr;
  MFN::Painting::PaintingStateIntro* intro = nullptr;
  MFN::Painting::PaintingStateDraw* draw = nullptr;
  MFN::Painting::PaintingStateBucket* bucket = nullptr;
  MFN::Painting::PaintingStateCapture* capture = nullptr;
  Engine::ParticleSystem* brushSparkles = nullptr;
  MFN::Painting::PaintingStateStickers* stickers = nullptr;
};
// The activity's controls on the overlay canvas (`ui`'s parent), wired to the parts.
void BuildPaintingUI(const PaintingSceneParts& parts, const Kit::Ui& ui);
// Undo, redo and the fresh page, beside the tool column.
void BuildPageEdits(const PaintingSceneParts& parts, const Kit::Ui& ui);
// The sticker tray in the palette's place (hidden while it shows), its
// sizes and the lifted sticker, wired to the sticker state.
void BuildStickerTray(const PaintingSceneParts& parts, const Kit::Ui& ui, Engine::GameObject* palette);

}  // namespace MFN::Scenes::detail
