/*
 * Gives the title screen's elements their starting sizes, then starts its sound and entrance
 * tweens when the state is entered. Awake has to set the sizes before OnEnable starts the tweens,
 * which grow each element to its final scale. Each tween has its own delay, so the elements appear
 * in turn although all are started together. The state machine is moved on without waiting for
 * them.
 */
#include "game/shell/state_main_menu_intro.h"

#include "audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/shell/analytics_helper.h"
#include "game/shell/manager.h"

namespace MFN::Mainmenu {

namespace {

// An element that is not set, or is gone, is skipped, so the rest of the screen still works;
// ScaleTo does the same.
void SetScale(const Engine::Ref<Engine::GameObject>& element, Engine::Vector3 scale) {
  if (Engine::GameObject* go = element.Get()) go->GetTransform()->SetLocalScale(scale);
}

void ScaleTo(const Engine::Ref<Engine::GameObject>& element, Engine::Vector3 to, float duration, Engine::Ease ease,
             float delay) {
  if (Engine::GameObject* go = element.Get()) Engine::Tween::Scale(go, to, duration).SetEase(ease).SetDelay(delay);
}

}  // namespace

void StateMainMenuIntro::Awake() {
  _state = GetComponent<Engine::SceneState>();
  // The background starts at 1.2 rather than 0, so it is there from the start and only grows a
  // little, to 1.4.
  SetScale(_background, {1.2f, 1.2f, 0});
  for (auto* element : {&_logo, &_btnGrownups, &_btnPlay, &_cColonelWemby, &_cTansy, &_cQuibble, &_cNib, &_cZephyr,
                        &_cRumble, &_cDusk})
    SetScale(*element, {0, 0, 0});
}

void StateMainMenuIntro::OnEnable() {
  // The title screen leads into the story: no book page is being painted.
  if (Manager* manager = Manager::Instance()) {
    manager->ResetSavedCharacter();
    manager->SetBookPage("");
  }
  if (auto* audio = FernHall::Audio::AudioManager::Instance()) {
    audio->PlayMusic(_musicTitle);
    audio->PlayVO(_voWelcomeIntro);
  }
  AnalyticsHelper::LogScreen(Globals::SCENE_NAMES::s01_MainMenu);
  StartEntranceTweens();
  // Comes last, so the sound and the tweens are already started when the machine leaves this
  // state.
  if (Engine::SceneState* state = _state.Get()) state->Next();
}

void StateMainMenuIntro::StartEntranceTweens() {
  using Engine::Ease;
  constexpr Engine::Vector3 kOne{1, 1, 0};
  ScaleTo(_background, {1.4f, 1.4f, 0}, 1.0f, Ease::OutSine, 0.2f);
  ScaleTo(_logo, {0.78f, 0.78f, 0}, 0.5f, Ease::OutBack, 0.2f);
  // The characters start between 0.5 and 0.8 seconds, overlapping because each takes half a
  // second; Rumble and Dusk start together.
  ScaleTo(_cColonelWemby, kOne, 0.5f, Ease::OutBack, 0.5f);
  ScaleTo(_cTansy, kOne, 0.5f, Ease::OutBack, 0.6f);
  ScaleTo(_cNib, kOne, 0.5f, Ease::OutBack, 0.75f);
  ScaleTo(_cRumble, kOne, 0.5f, Ease::OutBack, 0.8f);
  ScaleTo(_cQuibble, kOne, 0.5f, Ease::OutBack, 0.65f);
  ScaleTo(_cZephyr, kOne, 0.5f, Ease::OutBack, 0.7f);
  ScaleTo(_cDusk, kOne, 0.5f, Ease::OutBack, 0.8f);
  ScaleTo(_btnPlay, kOne, 0.5f, Ease::OutBack, 1.0f);
  // The last to finish: a delay of 1.2 plus 0.5 seconds ends the entrance at 1.7 seconds.
  ScaleTo(_btnGrownups, kOne, 0.5f, Ease::OutBack, 1.2f);
}

void StateMainMenuIntro::SignalRecieved_AnimationComplete() {
  if (Engine::SceneState* state = _state.Get()) state->Next();
}

}  // namespace MFN::Mainmenu
