/*
 * Sends the play button on to the next state and the grown-ups button straight to another scene.
 */
#include "game/shell/state_main_menu_active.h"

#include "game/shell/scene_change.h"

namespace MFN::Mainmenu {

void StateMainMenuActive::UE_OnClickPlay() {
  if (Engine::SceneState* state = _state.Get()) state->Next();
}

void StateMainMenuActive::UE_OnClickGrownups() { SceneChange::Show(Globals::SCENE_NAMES::s02_GrownUps); }

}  // namespace MFN::Mainmenu
