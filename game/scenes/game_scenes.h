#pragma once
// GameScenes: every scene of the game, with the managers' templates, as the
// program registers them, and the names of the scenes a player reaches.
#include <string>
#include <vector>

namespace MFN::Scenes {

class GameScenes {
 public:
  static void Register();
  // The scenes after start-up: title, grown-ups, map, painting, book, My pictures.
  static std::vector<std::string> Names();
};

}  // namespace MFN::Scenes
