/*
 * Turns pointer positions into hover, press and click events on UI components. PointerDown,
 * PointerMove and PointerUp share one path: fetch the pointer's stored data, ray-cast through the
 * enabled raycasters, take the front-most hit and update hover; down and up deliver press events
 * as well. State is kept per pointer id, so several touches are tracked side by side. The press
 * that PointerDown records is what PointerUp compares against to decide on a click. Handlers run
 * in the middle of these methods and may destroy objects, which is why weak references are read
 * again after such calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/core/time.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/detail/camera_depth.h"
#include "engine/ui/detail/pointer_feed.h"
#include "engine/ui/execute_events.h"

namespace Engine {

namespace {
// Built on first use, so registering does not depend on the order in which static objects of
// different source files are initialised.
LiveList<BaseRaycaster>& Raycasters() {
  static LiveList<BaseRaycaster> list("Engine.Raycasters");
  return list;
}
LiveList<EventSystem>& Systems() {
  static LiveList<EventSystem> list("Engine.EventSystems");
  return list;
}

// Front-most first: camera depth, raycaster priorities, sorting layer and
// order, draw depth within one raycaster, distance, then report order.
bool FrontFirst(const RaycastResult& a, const RaycastResult& b) {
  BaseRaycaster* ma = a.module.Get();
  BaseRaycaster* mb = b.module.Get();
  if (ma != mb && ma && mb) {
    Camera* ca = ma->EventCamera();
    Camera* cb = mb->EventCamera();
    // Camera depth counts only when both raycasters have a camera and the cameras differ;
    // otherwise the priorities decide first.
    if (ca && cb && ca != cb) {
      float da = detail::CameraDepth(ca), db = detail::CameraDepth(cb);
      if (da != db) return da > db;
    }
    if (ma->SortOrderPriority() != mb->SortOrderPriority()) return ma->SortOrderPriority() > mb->SortOrderPriority();
    if (ma->RenderOrderPriority() != mb->RenderOrderPriority())
      return ma->RenderOrderPriority() > mb->RenderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (ma == mb && a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  // RaycastAll numbers hits across the whole list, so this last tie-break never finds two of its
  // hits equal.
  return a.index < b.index;
}
}  // namespace

PointerEventData::PointerEventData(EventSystem* system) : m_system(system) {}
// m_system is private and set from an EventSystem pointer in the constructor, so the cast down
// from Object holds.
EventSystem* PointerEventData::GetEventSystem() const { return static_cast<EventSystem*>(m_system.Get()); }

std::vector<BaseRaycaster*> BaseRaycaster::All() { return Raycasters().Items(); }
void BaseRaycaster::OnEnable() { Raycasters().Add(this); }
void BaseRaycaster::OnDisable() { Raycasters().Remove(this); }

EventSystem* EventSystem::Current() { return Systems().Last(); }

// Enabling puts the system last, which makes it Current(); once it is disabled, the one enabled
// before it takes over again.
void EventSystem::OnEnable() { Systems().MoveToBack(this); }

// Drops the pointer state without sending up or exit events, so a system enabled again starts with
// no press or hover left over.
void EventSystem::OnDisable() {
  Systems().Remove(this);
  m_pointers.clear();
  m_pressed.clear();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const {
  out.clear();
  // A raycaster may disable others while casting; ForEach walks a copy.
  Raycasters().ForEach([&](BaseRaycaster& r) {
    if (!r.IsActiveAndEnabled()) return;
    // A raycaster only has to append its hits; module, index and screen position are filled in
    // here. If the first raycaster reports 3 hits, those of the second start at index 3.
    size_t first = out.size();
    r.Raycast(data, out);
    for (size_t i = first; i < out.size(); ++i) {
      out[i].module = &r;
      out[i].index = static_cast<int>(i);
      out[i].screenPosition = data.position;
    }
  });
  std::stable_sort(out.begin(), out.end(), FrontFirst);
}

// Answers from the hover state of the last processed event without casting again; an id not seen
// yet gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it != m_pointers.end() && it->second.pointerEnter;
}

// The returned pointer stays valid while other ids are added, since std::map does not move its
// entries, until OnDisable clears the map.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : &it->second;
}

// Entries are kept after the pointer goes up, because lastPress and clickTime must survive until
// the next press to count multi-clicks.
PointerEventData& EventSystem::DataFor(int pointerId) {
  auto [it, inserted] = m_pointers.try_emplace(pointerId);
  if (inserted) it->second.pointerId = pointerId;
  return it->second;
}

void EventSystem::UpdateCurrentRaycast(PointerEventData& data) {
  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  // A miss stores an empty result, so a hit from an earlier position cannot linger.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

// Compares hit objects, not the handlers that receive the events: moving between two children
// without handlers of their own sends their handling parent an exit and then an enter.
void EventSystem::UpdateHover(PointerEventData& data, GameObject* over) {
  GameObject* entered = data.pointerEnter.Get();
  if (entered == over) return;
  Ref<GameObject> overRef(over);
  if (entered) {
    data.pointerEnter = nullptr;
    ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(entered, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  over = overRef.Get();  // an exit handler may have destroyed it
  data.pointerEnter = over;
  if (over)
    ExecuteEvents::ExecuteHierarchy<IPointerEnterHandler>(over, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
  if (!IsActiveAndEnabled()) return;
  PointerEventData& data = DataFor(pointerId);
  data.delta = position - data.position;
  data.position = position;
  data.pressPosition = position;
  data.Reset();
  UpdateCurrentRaycast(data);
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
  UpdateHover(data, hit);
  m_pressed[pointerId] = true;
  data.eligibleForClick = true;
  data.rawPointerPress = hit;

  // Taken before the down handlers run, so the fallback lookup gets null instead of a destroyed
  // object.
  Ref<GameObject> hitRef(hit);
  GameObject* press =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Without a down handler the click handler still takes the press (if the
  // down handlers left the object alive).
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hitRef.Get());
  float now = Time::UnscaledTime();
  // Counts presses, after the down handlers have run. With 0.3 seconds allowed, presses on one
  // object at 1.0, 1.2 and 1.6 give 1, 2 and 1. Testing `press` first keeps two misses from
  // matching as null.
  if (press && press == data.lastPress.Get() && now - data.clickTime < kMultiClickTime)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = press;
  data.lastPress = press;
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
  if (!IsActiveAndEnabled()) return;
  PointerEventData& data = DataFor(pointerId);
  data.delta = position - data.position;
  data.position = position;
  UpdateCurrentRaycast(data);
  UpdateHover(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
  if (!IsActiveAndEnabled()) return;
  PointerEventData& data = DataFor(pointerId);
  // Operator[] adds a false entry for an unknown id, so that case returns here too.
  if (!m_pressed[pointerId]) return;  // an up without its down is no event
  m_pressed[pointerId] = false;
  data.delta = position - data.position;
  data.position = position;
  UpdateCurrentRaycast(data);
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  GameObject* press = data.pointerPress.Get();
  Ref<GameObject> overRef(over);
  // The up event goes to the object that took the press, wherever the pointer is now.
  if (press)
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // A click needs down and up on the same element (still alive after the up handlers).
  over = overRef.Get();
  // Resolving the handler from the hit lets a press on a button's label and a release on its icon
  // click the button, as long as neither child handles the events itself.
  GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // Read again because an up handler may have destroyed the pressed object; a handler can also
  // clear eligibleForClick to cancel the click.
  press = data.pointerPress.Get();
  if (press && press == clickTarget && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  // Cleared after the up and click handlers, which can still read the press, but before any exit
  // handlers run.
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // Touches leave the element when lifted; the mouse stays over it.
  UpdateHover(data, pointerId < 0 ? over : nullptr);
}

void EventSystem::Update() {
  // Only the current system reads input; otherwise two enabled systems would each deliver the same
  // press.
  if (m_readsInput && Current() == this) ReadInput();
}

void EventSystem::ReadInput() {
  for (const detail::PointerSample& s : detail::ReadPointers()) {
    switch (s.phase) {
      case detail::PointerSample::Phase::Down: PointerDown(s.id, s.position); break;
      case detail::PointerSample::Phase::Move: PointerMove(s.id, s.position); break;
      case detail::PointerSample::Phase::Up: PointerUp(s.id, s.position); break;
    }
  }
}

}  // namespace Engine
