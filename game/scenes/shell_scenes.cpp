#include "game/scenes/shell_scenes.h"

#include "audio/audio_manager.h"
#include "engine/core/object_templates.h"
#include "engine/core/scene.h"
#include "game/scenes/detail/scene_kit.h"
#include "game/shell/shell.h"
#include "loading/loading.h"

namespace MFN::Scenes {

namespace {

using Engine::GameObject;
using Engine::Transform;

// Each template carries one manager; the manager marks its object to survive
// scene loads as it registers.
GameObject* LoadingManagerTemplate(Transform* parent) {
  GameObject* go = GameObject::Create("LoadingManager", parent);
  auto* manager = go->AddComponent<Fernhall::Loading::LoadingManager>();
  manager->SetTemplateDisplay(Fernhall::Loading::LoadingDisplayTemplate::kName);
  manager->SetMinTimeToShow(ShellScenes::kMinTimeToShow);
  return go;
}

// The game manager's object also starts the analytics service: it lives for
// the whole run, so the start-up sequence is never cut short by a scene change.
GameObject* ManagerTemplate(Transform* parent) {
  GameObject* go = GameObject::Create("Manager", parent);
  go->AddComponent<Manager>();
  go->AddComponent<AnalyticsHelper>();
  return go;
}

GameObject* AudioManagerTemplate(Transform* parent) {
  GameObject* go = GameObject::Create("AudioManager", parent);
  go->AddComponent<FernHall::Audio::AudioManager>();
  return go;
}

GameObject* ProfileManagerTemplate(Transform* parent) {
  GameObject* go = GameObject::Create("ProfileManager", parent);
  go->AddComponent<Profiles::ProfileManager>();
  return go;
}

// The start-up scene shows only its clear colour until the main menu loads.
constexpr Engine::Color kBootSky{0.99f, 0.93f, 0.78f, 1};

void BuildBootScene(Engine::Scene&) {
  Kit::AddCamera({.background = kBootSky});
  GameObject* go = GameObject::Create("Launcher");
  // The launcher's creation step runs before Boot's first frame, so the
  // managers exist when Boot asks for the profiles.
  AddLauncher(go);
  go->AddComponent<Boot>();
}

}  // namespace

Launcher* AddLauncher(Engine::GameObject* object) {
  Engine::Ref<Launcher> launcher;
  {
    // Its creation step must see the templates, also on an object that is already active.
    Engine::BuildScope scope;
    launcher = object->AddComponent<Launcher>();
    launcher->templateLoadingManager = ShellScenes::kTemplateLoadingManager;
    launcher->templateManager = ShellScenes::kTemplateManager;
    launcher->templateAudioManager = ShellScenes::kTemplateAudioManager;
    launcher->templateProfileManager = ShellScenes::kTemplateProfileManager;
  }
  return launcher.Get();
}

void ShellScenes::RegisterTemplates() {
  Fernhall::Loading::LoadingDisplayTemplate::Register();
  Engine::ObjectTemplates::Register(kTemplateLoadingManager, &LoadingManagerTemplate);
  Engine::ObjectTemplates::Register(kTemplateManager, &ManagerTemplate);
  Engine::ObjectTemplates::Register(kTemplateAudioManager, &AudioManagerTemplate);
  Engine::ObjectTemplates::Register(kTemplateProfileManager, &ProfileManagerTemplate);
}

void ShellScenes::Register() {
  RegisterTemplates();
  Engine::SceneManager::RegisterScene(kBootScene, &BuildBootScene);
}

}  // namespace MFN::Scenes
