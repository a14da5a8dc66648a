#pragma once
// SceneChange: the menus' one way to leave a scene: an asynchronous load of a
// named scene that replaces the current one, shown by the loading manager.
#include "game/shell/globals.h"

namespace MFN {

class SceneChange {
 public:
  // Without a loading manager the load still runs, just without its display.
  static void Show(Globals::SCENE_NAMES scene);
};

}  // namespace MFN
