#pragma once
// The scene kit: what every scene builder uses to put things on screen, so
// a builder reads as a list of what the screen shows.
//   Element      where a UI element sits: name, position from its anchor, size
//   Picture      what an image shows: the scene's art at a catalog address, or a flat tint
//   Words        what a label says, and how large
//   SetUpScreen  the camera, the overlay canvas and the event system
//   Ui           adds elements under one parent, with the scene's art
// Positions and sizes are canvas pixels of the 1024 x 768 reference screen.
#include <optional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {
class Button;
class Camera;
class Canvas;
class EventSystem;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace Engine

namespace MFN::Scenes {
class SceneArt;
}

namespace MFN::Scenes::Kit {

struct Element {
  std::string name{};
  Engine::Vector2 pos{0, 0};  // from the anchor
  Engine::Vector2 size{0, 0};
  Engine::Vector2 anchor{0.5f, 0.5f};
  Engine::Vector2 pivot{0.5f, 0.5f};
  bool fill = false;   // stretched over the parent; pos and size then offset the edges
  bool active = true;  // false: created inactive, for panels and looks shown later
  bool back = false;   // the screen's back or close control: the back request (Esc) taps it
  bool cover = false;  // grown at its own shape to cover its parent, for backgrounds on wide or tall screens
};

struct Picture {
  std::string art{};  // the catalog address of the scene's art ("Menus/panel"); "" = none
  Engine::Color tint = Engine::Color::white();
  bool touch = false;                // takes touches (blocks what lies behind it)
  bool keepAspect = false;           // letterboxed inside the element
  Engine::Sprite* sprite = nullptr;  // a sprite made by the scene, when `art` is ""
};

// A label's words: an English message of the catalogue, shown in the
// player's language (text that is no message, digits or the game's name,
// shows as it is).
struct Words {
  std::string text{};
  float size = 32;
  Engine::Color colour = Engine::Color::white();
};

struct ScreenSetup {
  Engine::Color background{};
  std::string cameraName = "Main Camera";
  float orthographicSize = 5;  // half the view height, world units
  bool worldTaps = false;      // taps reach 2D colliders in the world too
  bool cameraActive = true;    // false: the scene wakes the camera when it is ready
  std::string canvasName = "Canvas";
  int canvasOrder = 0;
  // How the canvas scales: 0 by width, 1 by height; none: by whichever keeps
  // the whole 1024 x 768 reference on screen, however wide or tall it is.
  std::optional<float> matchWidthOrHeight{};
};

struct Screen {
  Engine::Camera* camera = nullptr;
  Engine::Canvas* canvas = nullptr;
  Engine::Transform* ui = nullptr;  // the canvas's transform, where the UI goes
  Engine::EventSystem* events = nullptr;
};

// The camera (tagged "MainCamera"), then the overlay canvas scaled from
// 1024 x 768 with its raycaster, then the event system.
Screen SetUpScreen(const ScreenSetup& setup);
// One camera as SetUpScreen makes it, for scenes with more than one.
Engine::Camera* AddCamera(const ScreenSetup& setup);

class Ui {
 public:
  Ui(SceneArt* art, Engine::Transform* parent) : m_art(art), m_parent(parent) {}
  // The same art, under another parent.
  Ui In(Engine::Transform* parent) const { return {m_art, parent}; }
  Ui In(Engine::RectTransform* parent) const;
  Engine::Transform* Parent() const { return m_parent; }
  SceneArt* Art() const { return m_art; }

  // A bare element (a holder or a hit area).
  Engine::RectTransform* Add(const Element& element) const;
  // An element that shows a picture.
  Engine::Image* AddPicture(const Element& element, const Picture& picture) const;
  // An element that shows words (never takes touches).
  Engine::Text* AddLabel(const Element& element, const Words& words) const;
  // An element that shows a picture and is a button.
  Engine::Button* AddButton(const Element& element, const Picture& picture) const;

  // A picture or words on an element already placed.
  Engine::Image* Show(Engine::RectTransform* element, const Picture& picture) const;
  static Engine::Text* Write(Engine::RectTransform* element, const Words& words);

 private:
  SceneArt* m_art;
  Engine::Transform* m_parent;
};

}  // namespace MFN::Scenes::Kit
