/*
 * Connects coroutines to the scheduler: awaiting a Routine starts it as a child under the same
 * owner, and awaiting a timer records a deadline. Either way, the wait record left in the promise
 * says what the coroutine is suspended on.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/detail/world.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Routine"};

namespace Engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception in flight to learn its type; both handlers swallow it, so it does not
    // reach whoever resumed the coroutine.
    throw;
  } catch (const std::exception& e) {
    kLog.Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    kLog.Error("Routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (m_handle) m_handle.destroy();
    m_handle = o.m_handle;
    // Clearing the source keeps its destructor from destroying the same frame again.
    o.m_handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
  detail::RoutineState* parent = awaiting.promise().state;
  if (!parent || !parent->owner) return false;  // not scheduled: nothing to wait with
  // Stopped while running: suspend so the scheduler ends it, without starting the child.
  if (parent->done) return true;
  auto child = World::Get().StartRoutine(parent->owner.Get(), parent->name, std::move(*this));
  // Returning false resumes the parent at once, since a child that is null or already done leaves
  // nothing to wait for.
  if (!child || child->done) return false;
  child->parent = parent;
  awaiting.promise().wait = {detail::WaitKind::Child, 0, {}, child};
  return true;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  // Stores an absolute time: 2.5 seconds awaited at 10.0 gives 12.5.
  h.promise().wait = {detail::WaitKind::Seconds, Time::TimeAsDouble() + seconds, {}, {}};
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().wait = {detail::WaitKind::Realtime, Time::RealtimeSinceStartup() + double(seconds), {}, {}};
}

bool RoutineHandle::IsRunning() const { return m_state && !m_state->done; }
uint64_t RoutineHandle::Id() const { return m_state ? m_state->id : 0; }

}  // namespace Engine
