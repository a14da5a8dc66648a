#pragma once
// Building blocks of the painting scene: the scene's brushes and UI
// pictures (owned by a component on the activity, so they live as long as
// the scene) and small helpers that make UI elements.
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "painting/brush/painting_brush.h"

namespace Engine {
class ParticleSystem;
}
namespace MFN::Painting {
class PaintingLogic;
class PaintingStateCapture;
class PaintingStateDraw;
class PaintingStateIntro;
}  // namespace MFN::Painting

namespace MFN::Scenes::detail {

// World units = screen pixels from the screen's centre; the page's centre.
constexpr Engine::Vector2 kPageCentre{-24, 28};
constexpr Engine::Color kInk{0.24f, 0.17f, 0.16f, 1};
constexpr Engine::Color kSky{0.62f, 0.84f, 0.96f, 1};

class PaintingSceneResources : public Engine::Component {
 public:
  // content/painting/ui/<name>.png as a sprite (pivot at its centre, one unit per pixel); none when unreadable.
  Engine::Sprite* Sprite(const std::string& name);
  // content/brushes/<name>.json; none when it does not load.
  FernHall::Games::Painting::Tools::PaintingBrush* Brush(const std::string& name);
  // A plain white picture, for cards and panels.
  Engine::Sprite* White();

 private:
  std::map<std::string, std::unique_ptr<Engine::Sprite>> m_sprites;
  std::map<std::string, std::shared_ptr<FernHall::Games::Painting::Tools::PaintingBrush>> m_brushes;
  std::unique_ptr<Engine::Sprite> m_white;
};

Engine::RectTransform* Element(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                               Engine::Vector2 position, Engine::Vector2 size);
Engine::Image* Picture(const std::string& name, Engine::Transform* parent, Engine::Sprite* sprite,
                       Engine::Vector2 size, Engine::Color colour = Engine::Color::white(),
                       Engine::Vector2 position = {0, 0});
Engine::Text* Label(const std::string& name, Engine::Transform* parent, const std::string& text, float size,
                    Engine::Vector2 box, Engine::Color colour = kInk, Engine::Vector2 position = {0, 0});
// A rounded white button face with an icon; the face takes the touches.
Engine::GameObject* ButtonFace(PaintingSceneResources& res, const std::string& name, Engine::Transform* parent,
                               Engine::Vector2 anchor, Engine::Vector2 position, float size, const std::string& icon,
                               Engine::Color face = Engine::Color::white());

struct PaintingSceneParts {
  PaintingSceneResources* resources = nullptr;
  MFN::Painting::PaintingLogic* logic = nullptr;
  MFN::Painting::PaintingStateIntro* intro = nullptr;
  MFN::Painting::PaintingStateDraw* draw = nullptr;
  MFN::Painting::PaintingStateCapture* capture = nullptr;
  Engine::ParticleSystem* brushSparkles = nullptr;
};
// The activity's controls under the overlay canvas `ui`, wired to the parts.
void BuildPaintingUI(const PaintingSceneParts& parts, Engine::Transform* ui);
// Undo, redo and the fresh page, beside the tool column.
void BuildPageEdits(const PaintingSceneParts& parts, Engine::Transform* ui);

}  // namespace MFN::Scenes::detail
