#pragma once
// Stand-ins for the four named scenes, for tests that run one real scene and
// need the others only as places to go: a title and buttons that change
// scene through the loading manager, each sending its analytics screen
// event. Registered only under names no other builder has taken.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/shell/globals.h"

namespace Marrowfen::Testing {

// Sends the screen event of its scene on activation (and runs an optional
// entry step, such as the main menu's reset of the saved character).
class ScreenAnnouncer : public Engine::Component {
 public:
  MFN::Globals::SCENE_NAMES screen = MFN::Globals::SCENE_NAMES::s01_MainMenu;
  std::function<void()> onEnter;

 protected:
  void OnEnable() override;
};

class StandInScenes {
 public:
  struct ButtonEntry {
    std::string name;   // object name (scripts tap it by name)
    std::string label;  // text on the button
    std::function<void()> onClick;
  };
  // Scene change through LoadingManager.Show.
  static void Go(MFN::Globals::SCENE_NAMES scene);
  static void RegisterMissing();
};

}  // namespace Marrowfen::Testing
