/*
 * Asks for the menu scene only after the profiles' Init has returned; without a profile manager
 * the menu still loads.
 */
#include "game/shell/boot.h"

#include "engine/core/scene.h"
#include "game/shell/globals.h"
#include "game/shell/profile_manager.h"

namespace MFN {

void Boot::Start() {
  if (auto* profiles = Profiles::ProfileManager::Instance()) profiles->Init();
  Engine::SceneManager::LoadSceneAsync(Globals::Name(Globals::SCENE_NAMES::s01_MainMenu));
}

}  // namespace MFN
