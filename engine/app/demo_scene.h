#pragma once
// The engine demo scene, booted when the game has registered no scene of its
// own: a camera, a sprite with a 2D collider, a UI canvas with a button and a
// label, and a particle burst on every click of the button.
namespace Engine {

class DemoScene {
 public:
  static constexpr const char* kName = "EngineDemo";
  // Registers the scene builder under kName (once).
  static void Register();
};

}  // namespace Engine
