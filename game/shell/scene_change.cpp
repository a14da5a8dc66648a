#include "game/shell/scene_change.h"

#include "engine/core/scene.h"
#include "loading/loading_manager.h"

namespace MFN {

void SceneChange::Show(Globals::SCENE_NAMES scene) {
  auto op = Engine::SceneManager::LoadSceneAsync(Globals::Name(scene));
  if (!op) return;  // unknown scene: logged by the scene manager
  if (auto* loading = Fernhall::Loading::LoadingManager::Instance()) loading->Show(op);
}

}  // namespace MFN
