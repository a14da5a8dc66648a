#include "game/scenes/shell_scenes.h"

#include "audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/object_templates.h"
#include "engine/core/scene.h"
#include "engine/services/gallery_service.h"
#include "game/painting/painting_state_capture.h"
#include "game/scenes/detail/scene_kit.h"
#include "game/shell/shell.h"
#include "loading/loading.h"
#include "painting/canvas/painting_replay_link.h"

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

// Replay files a kill left behind (a record whose link was never written,
// a link whose picture went in a delete that was cut short). Every album a
// picture may have been kept in counts, so no picture loses its replay.
void RemoveOrphanedReplays() {
  const std::string album = MFN::Painting::PaintingStateCapture::kAlbum;
  std::vector<std::string> albums{Engine::GalleryService::PicturesPath() + "/" + album,
                                  Engine::Application::PersistentDataPath() + "/Pictures/" + album};
  if (auto home = Engine::Application::HomeFolder()) albums.push_back(*home + "/Pictures/" + album);
  FernHall::Games::Painting::PaintingReplayLink::RemoveOrphans(albums);
}

void BuildBootScene(Engine::Scene&) {
  RemoveOrphanedReplays();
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
