#include "engine/ui/back_control.h"

#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace Engine {

namespace {
constexpr const char* kHookName = "Engine.BackControl";

LiveList<BackControl>& Controls() {
  static LiveList<BackControl> list("Engine.BackControls");
  return list;
}
int& Pending() {
  static int pending = 0;
  return pending;
}
}  // namespace

void BackControl::RequestBack() {
  App::EnsureHook(FramePhase::Input, kHookName, [] {
    // One answer per frame: a press may open a screen whose control must
    // wait for the next request.
    if (Pending() == 0) return;
    Pending() = 0;
    AnswerBack();
  }, [] { Pending() = 0; });
  ++Pending();
}

BackControl* BackControl::AnswerBack() {
  EventSystem* events = EventSystem::Current();
  if (!events) return nullptr;
  std::vector<BackControl*> controls = Controls().Items();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    BackControl* control = *it;
    Vector2 centre;
    if (!control->Reachable(centre)) continue;
    Ref<BackControl> keep(control);
    Log::Info("[BackControl] Back pressed " + control->GetGameObject()->Name());
    events->PointerDown(kPointerId, centre);
    events->PointerUp(kPointerId, centre);
    return keep.Get();
  }
  return nullptr;
}

bool BackControl::Reachable(Vector2& centre) {
  EventSystem* events = EventSystem::Current();
  auto at = Canvas::ScreenCentreOf(GetGameObject());
  if (!events || !at) return false;
  PointerEventData probe(events);
  probe.position = *at;
  std::vector<RaycastResult> hits;
  events->RaycastAll(probe, hits);
  // The front-most hit must be this control (or a part of it that passes the tap on to it).
  if (hits.empty()) return false;
  GameObject* taker = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hits.front().gameObject.Get());
  if (taker != GetGameObject()) return false;
  centre = *at;
  return true;
}

void BackControl::OnEnable() { Controls().MoveToBack(this); }
void BackControl::OnDisable() { Controls().Remove(this); }

}  // namespace Engine
