/*
 * Registers the game's scenes by calling each scene class's own Register, and lists the names of
 * the scenes reached after start-up.
 */
#include "game/scenes/game_scenes.h"

#include "game/scenes/book_scene.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/menu_scenes.h"
#include "game/scenes/painting_scene.h"
#include "game/scenes/pictures_scene.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/globals.h"

namespace MFN::Scenes {

void GameScenes::Register() {
  ShellScenes::Register();
  MenuScenes::Register();
  MapScene::Register();
  PaintingScene::Register();
  BookScene::Register();
  PicturesScene::Register();
}

// Builds a new list on each call; a scene added to Register does not appear here until its name is
// added too.
std::vector<std::string> GameScenes::Names() {
  return {Globals::Name(Globals::SCENE_NAMES::s01_MainMenu),
          Globals::Name(Globals::SCENE_NAMES::s02_GrownUps),
          MapScene::kSceneName,
          PaintingScene::kName,
          Globals::kBookScene,
          Globals::kPicturesScene};
}

}  // namespace MFN::Scenes
