/*
 * Drives a popup through Off, TurningOn, On and TurningOff. The animated calls start an alpha
 * tween on the CanvasGroup and a scale tween on the game object, and the scale tween's completion
 * calls Finish, where the end state is settled and announced. The immediate calls go to Finish
 * directly.
 */
#include "engine/ui/window_panel.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

void WindowPanel::Awake() {
  m_restScale = GetTransform()->LocalScale().x;
  m_state = GetGameObject()->ActiveSelf() ? State::On : State::Off;
}

CanvasGroup* WindowPanel::Group() {
  if (auto* g = GetComponent<CanvasGroup>()) return g;
  return GetGameObject()->AddComponent<CanvasGroup>();
}

void WindowPanel::TurnOn() {
  if (m_state == State::On || m_state == State::TurningOn) return;
  GameObject* go = GetGameObject();
  go->SetActive(true);
  // Scale and alpha tweens have different targets, so each needs its own cancel; a leftover
  // closing tween would end in Finish(State::Off) and hide the reopening panel.
  Tween::Cancel(go);
  CanvasGroup* group = Group();
  Tween::Cancel(group);
  group->SetInteractable(false);
  // Caught while closing, the panel keeps its current alpha and scale and grows back from there.
  if (m_state == State::Off) {
    group->SetAlpha(0);
    GetTransform()->SetLocalScale(Vector3::one() * (m_restScale * hiddenScale));
  }
  m_state = State::TurningOn;
  Tween::Alpha(group, 1.0f, animationTime).SetEase(Ease::OutQuad);
  Ref<WindowPanel> self(this);
  Tween::Scale(go, Vector3::one() * m_restScale, animationTime).SetEase(Ease::OutBack).OnComplete([self] {
    if (self) self->Finish(State::On);
  });
}

void WindowPanel::TurnOff() {
  if (m_state == State::Off || m_state == State::TurningOff) return;
  GameObject* go = GetGameObject();
  Tween::Cancel(go);
  CanvasGroup* group = Group();
  Tween::Cancel(group);
  group->SetInteractable(false);
  m_state = State::TurningOff;
  Tween::Alpha(group, 0.0f, animationTime).SetEase(Ease::InQuad);
  Ref<WindowPanel> self(this);
  Tween::Scale(go, Vector3::one() * (m_restScale * hiddenScale), animationTime).SetEase(Ease::InBack).OnComplete([self] {
    if (self) self->Finish(State::Off);
  });
}

void WindowPanel::TurnOnImmediate() {
  Tween::Cancel(GetGameObject());
  GetGameObject()->SetActive(true);
  Finish(State::On);
}

void WindowPanel::TurnOffImmediate() {
  Tween::Cancel(GetGameObject());
  Finish(State::Off);
}

void WindowPanel::Finish(State state) {
  m_state = state;
  CanvasGroup* group = Group();
  // The alpha tween may still be running here; left alone it could overwrite the alpha set below.
  Tween::Cancel(group);
  if (state == State::On) {
    group->SetAlpha(1);
    group->SetInteractable(true);
    GetTransform()->SetLocalScale(Vector3::one() * m_restScale);
    OnTurnedOn.Raise();
  } else {
    group->SetAlpha(0);
    GetTransform()->SetLocalScale(Vector3::one() * m_restScale);  // reopens from its authored size
    GetGameObject()->SetActive(false);
    OnTurnedOff.Raise();
  }
}

}  // namespace Engine
