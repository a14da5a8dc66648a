/*
 * A tap closes the IsInteractive gate, disables whichever controls Awake found and schedules
 * Unlock, which reopens them all after delayEnable seconds.
 */
#include "utilities/single_click.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"

namespace Fernhall {

namespace {
constexpr const char* kUnlock = "SingleClick.Unlock";
}

void SingleClick::Awake() {
  button = GetComponent<Engine::Button>();
  eventTrigger = GetComponent<Engine::EventTrigger>();
  IsInteractive = true;
}

void SingleClick::OnInteraction() {
  if (!IsInteractive) return;
  IsInteractive = false;
  Engine::GameObject* go = GetGameObject();
  // The target builds on the current scale, 1 to 1.1 for instance, so delayEnable must outlast the
  // pulse or a second tap would grow from an enlarged size.
  Engine::Tween::Scale(go, go->GetTransform()->LocalScale() * 1.1f, 0.1f)
      .SetEase(Engine::Ease::OutQuad)
      .SetLoopPingPong(1);
  if (Engine::Button* b = button.Get()) b->SetInteractable(false);
  if (Engine::EventTrigger* t = eventTrigger.Get()) t->SetEnabled(false);
  Invoke(kUnlock, delayEnable, [this] { Unlock(); });
}

void SingleClick::Unlock() {
  IsInteractive = true;
  if (Engine::Button* b = button.Get()) b->SetInteractable(true);
  if (Engine::EventTrigger* t = eventTrigger.Get()) t->SetEnabled(true);
}

// The pending call captures this, so it must not outlive the component.
void SingleClick::OnDestroy() { CancelInvoke(kUnlock); }

}  // namespace Fernhall
