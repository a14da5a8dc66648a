/*
 * Locks the menu buttons and loads the map scene once the voice-over is over. The voice-over's
 * callback and the direct call made when none can play both end in OnVoComplete, where _leaving
 * lets only the first start the load.
 */
#include "game/shell/state_main_menu_outro.h"

#include "audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/shell/scene_change.h"

namespace MFN::Mainmenu {

void StateMainMenuOutro::OnEnable() {
  for (auto* element : {&_btnPlay, &_btnGrownups}) {
    Engine::GameObject* go = element->Get();
    if (!go) continue;
    // Locked first, because the button stays on screen while it shrinks.
    if (auto* button = go->GetComponent<Engine::Button>()) button->SetInteractable(false);
    Engine::Tween::Scale(go, {0, 0, 0}, kShrinkTime).SetEase(Engine::Ease::InBack);
  }
  // The callback below holds a Ref, since this component may be gone when the voice-over ends.
  auto* audio = FernHall::Audio::AudioManager::Instance();
  // Without a voice-over to wait for, leave at once rather than stay on a locked menu.
  if (!audio || !audio->PlayVO(_vo, [ref = Engine::Ref<StateMainMenuOutro>(this)] {
        if (auto* self = ref.Get()) self->OnVoComplete();
      }))
    OnVoComplete();
}

void StateMainMenuOutro::OnVoComplete() {
  if (_leaving) return;
  _leaving = true;
  SceneChange::Show(Globals::SCENE_NAMES::s03_ComputerMap);
}

}  // namespace MFN::Mainmenu
