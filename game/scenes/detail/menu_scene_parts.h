#pragma once
// Building blocks of the main menu and grown-ups scenes: the scene's art
// (textures loaded from content/, owned by one component), a small UI
// builder, and the two parent gates as they appear on screen.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "game/scenes/detail/scene_art.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Texture2D;
class Transform;
}  // namespace Engine
class ParentGate;
namespace ParentGateOld {
class ParentGate;
}

namespace MFN::Scenes::MenuParts {

constexpr Engine::Color kInk{0.22f, 0.18f, 0.40f, 1};
constexpr Engine::Color kSky{0.43f, 0.75f, 0.96f, 1};

// The menu scenes' art (files under content/).
class MenuArt : public SceneArt {
 public:
  MenuArt() : SceneArt("[MenuScenes]") {}
};

struct Ui {
  MenuArt* art = nullptr;

  // A centred-anchor element (anchor (0.5, 0.5) unless given).
  Engine::RectTransform* Element(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos,
                                 Engine::Vector2 size, Engine::Vector2 anchor = {0.5f, 0.5f}) const;
  Engine::RectTransform* FullScreen(const std::string& name, Engine::Transform* parent) const;
  Engine::Image* Picture(Engine::RectTransform* rt, const std::string& file,
                         Engine::Color tint = Engine::Color::white(), bool raycast = false) const;
  Engine::Text* Label(Engine::Transform* parent, const std::string& text, float size, Engine::Color colour,
                      Engine::Vector2 pos = {0, 0}, Engine::Vector2 box = {0, 0}) const;
  // A tinted pill with a label and a Button raising `onClick`.
  Engine::Button* PillButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos,
                             Engine::Vector2 size, const std::string& text, Engine::Color tint,
                             std::function<void()> onClick) const;
};

// The camera, a 1024 x 768 canvas with a raycaster, and the event system.
// Returns the canvas transform, where the scene's UI goes.
Engine::Transform* BuildScreen();

// The age gate over the whole screen, under `ui`: "AgeGate" (a blocker)
// holding "ParentGate" with four boxes "Box0".."Box3", keys "Key0".."Key9"
// and "GateClose". `onComplete` receives the gate's result.
ParentGate* BuildAgeGate(const Ui& ui, Engine::Transform* parent, std::function<void(bool)> onComplete);

// The code gate, inactive, under `parent`: "CodeGate" with its "ModalBlock",
// boxes "CodeBox0".., keys "CodeKey0".."CodeKey9" and "CodeGateClose".
ParentGateOld::ParentGate* BuildCodeGate(const Ui& ui, Engine::Transform* parent);

}  // namespace MFN::Scenes::MenuParts
