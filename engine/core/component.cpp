/*
 * Passes a component's requests on to the World singleton, with the component itself as the owner,
 * so that its routines and scheduled calls can be found again by that key. SetEnabled changes the
 * flag first and then lets World work out which callback is due. Where a name is optional, a null
 * pointer means every entry of this owner.
 */
#include "engine/core/component.h"

#include "engine/core/detail/world.h"
#include "engine/core/game_object.h"

namespace Engine {

Component::~Component() { MarkDestroyed(); }

Transform* Component::GetTransform() const { return m_gameObject ? m_gameObject->GetTransform() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // On an inactive object only the flag changes; World::ActivateTree acts on it once the object
  // becomes active.
  if (!m_gameObject || !m_gameObject->ActiveInHierarchy()) return;
  if (enabled)
    World::Get().Activate(this);
  else
    World::Get().Deactivate(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
  return RoutineHandle(World::Get().StartRoutine(this, std::move(name), std::move(routine)));
}

void Component::StopCoroutine(const RoutineHandle& handle) { World::Get().StopRoutine(handle.State().get()); }
void Component::StopCoroutine(const std::string& name) { World::Get().StopRoutines(this, &name); }
void Component::StopAllCoroutines() { World::Get().StopRoutines(this, nullptr); }

void Component::Invoke(std::string name, float seconds, std::function<void()> call) {
  World::Get().Invoke(this, std::move(name), seconds, std::move(call));
}
void Component::CancelInvoke(const std::string& name) { World::Get().CancelInvoke(this, &name); }
void Component::CancelInvoke() { World::Get().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return World::Get().IsInvoking(this, name); }

}  // namespace Engine
