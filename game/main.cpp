// The marrowfen program: registers the game's scenes and object templates,
// the developer scenes and the demos with the engine, and hands control to
// the engine's program runtime, which boots the start-up scene unless
// --scene names another.
#include "audio/audio_test_scene.h"
#include "demos/demos.h"
#include "engine/app/program.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/shell_scenes.h"
#include "game/scenes/user_settings_apply.h"

int main(int argc, char** argv) {
  MFN::Scenes::GameScenes::Register();
  // A developer's scene for trying the sounds, reached with --scene AudioTest.
  FernHall::Audio::RegisterAudioTestScene();
  Demos::Register();
  Engine::ProgramSettings settings;
  settings.title = "Marrowfen";
  settings.defaultScene = MFN::Scenes::ShellScenes::kBootScene;
  settings.applySettings = MFN::Scenes::ApplyUserSettings;
  return Engine::Program::Run(argc, argv, settings);
}
