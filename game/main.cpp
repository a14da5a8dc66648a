// The marrowfen program: registers the game's scenes and object templates
// with the engine (each game folder's library does so through the
// registration list below as it lands) and hands control to the engine's
// program runtime.
#include "audio/audio_test_scene.h"
#include "engine/app/program.h"
#include "game/scenes/book_scene.h"
#include "game/scenes/pictures_scene.h"
#include "game/scenes/painting_scene.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/menu_scenes.h"
#include "game/scenes/shell_scenes.h"
#include "painting/canvas/canvas_demo_scene.h"

int main(int argc, char** argv) {
  FernHall::Games::Painting::CanvasDemo::Register();
  MFN::Scenes::MenuScenes::Register();
  MFN::Scenes::MapScene::Register();
  MFN::Scenes::PaintingScene::Register();
  MFN::Scenes::BookScene::Register();
  MFN::Scenes::PicturesScene::Register();
  // A developer's scene for trying the sounds, reached with --scene AudioTest.
  FernHall::Audio::RegisterAudioTestScene();
  // Last: it fills in simple versions of any named scene not registered above.
  MFN::Scenes::ShellScenes::Register();
  Engine::ProgramSettings settings;
  settings.title = "Marrowfen";
  settings.defaultScene = MFN::Scenes::ShellScenes::kBootScene;
  return Engine::Program::Run(argc, argv, settings);
}
