#pragma once
// The start-up scene and the managers' object templates. The start-up scene
// holds the Launcher (which creates the four managers from the templates)
// and the Boot component (which loads the main menu).
namespace Engine {
class GameObject;
}
namespace MFN {
class Launcher;
}

namespace MFN::Scenes {

// Adds a Launcher with the four manager templates set; any scene may hold
// one, so a run booted straight into a later scene still gets its managers.
Launcher* AddLauncher(Engine::GameObject* object);

class ShellScenes {
 public:
  static constexpr const char* kBootScene = "s00_Boot";
  static constexpr const char* kTemplateLoadingManager = "LoadingManager";
  static constexpr const char* kTemplateManager = "Manager";
  static constexpr const char* kTemplateAudioManager = "AudioManager";
  static constexpr const char* kTemplateProfileManager = "ProfileManager";
  // The shortest time a loading display stays up before the new scene shows.
  static constexpr float kMinTimeToShow = 0.75f;

  // Registers the templates and the start-up scene.
  static void Register();
  static void RegisterTemplates();
};

}  // namespace MFN::Scenes
