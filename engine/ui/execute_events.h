#pragma once
// Delivery of pointer events to handler components: a handler is any active
// and enabled component implementing the handler interface, on the hit
// object or, failing that, on the nearest parent that has one.
#include "engine/core/game_object.h"
#include "engine/ui/event_data.h"

namespace Engine::ExecuteEvents {

template <class Handler>
bool HasHandler(const GameObject* object) {
  if (!object || !object->ActiveInHierarchy()) return false;
  for (auto& c : object->Components())
    if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

// The object that would take the event: `object` or its nearest parent with a handler.
template <class Handler>
GameObject* GetEventHandler(GameObject* object) {
  for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent())
    if (HasHandler<Handler>(t->GetGameObject())) return t->GetGameObject();
  return nullptr;
}

// Calls `call` on every handler of `object`; returns whether one ran. Handlers
// may destroy objects: each is checked through a weak reference before its call.
template <class Handler, class F>
bool Execute(GameObject* object, F&& call) {
  if (!HasHandler<Handler>(object)) return false;
  std::vector<Ref<Component>> targets;
  for (auto& c : object->Components())
    if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
  bool ran = false;
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    call(*dynamic_cast<Handler*>(c));
    ran = true;
  }
  return ran;
}

// Executes on the nearest handler in `object`'s parent chain; returns the object that took it.
template <class Handler, class F>
GameObject* ExecuteHierarchy(GameObject* object, F&& call) {
  GameObject* target = GetEventHandler<Handler>(object);
  Ref<GameObject> keep(target);
  if (target) Execute<Handler>(target, call);
  return keep.Get();
}

}  // namespace Engine::ExecuteEvents
