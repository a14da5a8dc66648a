#pragma once
// Simple versions of the four named scenes: a title and buttons that change
// scene through the loading manager, each sending its analytics screen
// event. Registered only under names no other builder has taken, so the
// full scenes replace them as they arrive.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/shell/globals.h"

namespace Engine {
class Camera;
}

namespace MFN::Scenes {

// Sends the screen event of its scene on activation (and runs an optional
// entry step, such as the main menu's reset of the saved character).
class ScreenAnnouncer : public Engine::Component {
 public:
  Globals::SCENE_NAMES screen = Globals::SCENE_NAMES::s01_MainMenu;
  std::function<void()> onEnter;

 protected:
  void OnEnable() override;
};

class SimpleScenes {
 public:
  struct ButtonEntry {
    std::string name;   // object name (scripts tap it by name)
    std::string label;  // text on the button
    std::function<void()> onClick;
  };
  // Scene change through LoadingManager.Show.
  static void Go(Globals::SCENE_NAMES scene);
  // The camera the simple scenes and the start-up scene clear the screen with.
  static Engine::Camera* AddCamera();
  static void RegisterMissing();
};

}  // namespace MFN::Scenes
