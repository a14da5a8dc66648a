/*
 * Plays the title screen's exit and then loads the rescue map. OnEnable locks the buttons, starts
 * their shrink tweens and the ring, and hands OnVoComplete to the voice-over as its end callback;
 * Update turns the ring meanwhile. The load waits for the voice-over, not for the tweens.
 */
#include "game/shell/state_main_menu_outro.h"

#include "audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/shell/scene_change.h"

namespace MFN::Mainmenu {

void StateMainMenuOutro::OnEnable() {
  for (auto* element : {&_btnPlay, &_btnGrownups}) {
    Engine::GameObject* go = element->Get();
    if (!go) continue;
    if (auto* button = go->GetComponent<Engine::Button>()) button->SetInteractable(false);
    if (element != &_btnPlay) {
      Engine::Tween::Scale(go, {0, 0, 0}, kShrinkTime).SetEase(Engine::Ease::InBack);
      continue;
    }
    // The pressed button answers in the same frame: a pop, then away.
    const Engine::Vector3 scale = go->GetTransform()->LocalScale();
    // The shrink is chained after the 0.08-second pop, when the button may be gone, so the
    // callback holds a Ref and checks it.
    Engine::Ref<Engine::GameObject> play(go);
    Engine::Tween::Scale(go, scale * 1.12f, kPopTime).SetEase(Engine::Ease::OutSine).OnComplete([play] {
      if (auto* p = play.Get()) Engine::Tween::Scale(p, {0, 0, 0}, kShrinkTime).SetEase(Engine::Ease::InBack);
    });
  }
  if (Engine::GameObject* loading = _loading.Get()) {
    loading->SetActive(true);
    Engine::Tween::Scale(loading, {0, 0, 0}, {1, 1, 1}, kShrinkTime).SetEase(Engine::Ease::OutBack);
  }
  auto* audio = FernHall::Audio::AudioManager::Instance();
  // Without a voice-over to wait for, leave at once rather than stay on a locked menu.
  if (!audio || !audio->PlayVO(_vo, [ref = Engine::Ref<StateMainMenuOutro>(this)] {
        if (auto* self = ref.Get()) self->OnVoComplete();
      }))
    OnVoComplete();
}

void StateMainMenuOutro::Update() {
  Engine::GameObject* loading = _loading.Get();
  if (!loading || !loading->ActiveInHierarchy()) return;
  Engine::Transform* t = loading->GetTransform();
  // Scaled by frame time: at 60 frames a second this is 4.5 degrees a frame, a full turn in about
  // 1.33 seconds.
  t->SetLocalEulerAngles({0, 0, t->LocalEulerAngles().z - kSpinSpeed * Engine::Time::DeltaTime()});
}

void StateMainMenuOutro::OnVoComplete() {
  // Only the first call starts the load; a repeated one does nothing.
  if (_leaving) return;
  _leaving = true;
  SceneChange::Show(Globals::SCENE_NAMES::s03_ComputerMap);
}

}  // namespace MFN::Mainmenu
