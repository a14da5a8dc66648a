#pragma once
// The engine demo scene "EngineDemo": a camera, a sprite with a 2D collider,
// a UI canvas with a button and a label, and a particle burst on every
// click of the button. It shows the engine's parts working together without
// any game content.
namespace Demos {

class EngineDemo {
 public:
  static constexpr const char* kName = "EngineDemo";
  // Registers the scene builder under kName (once).
  static void Register();
};

}  // namespace Demos
