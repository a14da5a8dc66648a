/*
 * Takes an operation from its one completion, through its callbacks, to its destruction when the
 * reference count reaches zero. A handle shares ownership of the object and remembers the version
 * it saw, so the object can outlive its destruction here while stale handles read as invalid.
 * Callbacks added before and after completion both go through RaiseCompleted, which takes the
 * pending list and calls each entry behind an exception guard.
 */
#include "engine/assets/async_operation.h"

#include <algorithm>

#include "engine/assets/detail/completion_queue.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AssetLoader"};

namespace Engine {

const char* ToString(AsyncOperationStatus status) {
  switch (status) {
    case AsyncOperationStatus::Succeeded: return "Succeeded";
    case AsyncOperationStatus::Failed: return "Failed";
    case AsyncOperationStatus::None: break;
  }
  return "None";
}

void AssetOperation::CompleteBase(bool success, std::string error) {
  // A result that arrives after the last release is dropped without callbacks. Status and error
  // are set before the callbacks run, because those read them through the handle.
  if (m_done || m_destroyed) return;
  m_done = true;
  m_status = success ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
  m_error = std::move(error);
  RaiseCompleted();
}

uint64_t AssetOperation::AddCompleted(std::function<void(const AsyncOperationHandle&)> fn) {
  uint64_t id = ++m_nextCallbackId;
  m_completed.push_back(std::make_shared<CallbackEntry>(CallbackEntry{id, std::move(fn), true}));
  // One posted step serves every callback added before it runs: three added in a row post once and
  // are raised together.
  if (m_done && !m_lateDeliveryPosted) {
    // Already done: deliver in the next completion step, never re-entrantly.
    m_lateDeliveryPosted = true;
    // Weak, so a queued delivery does not keep a released operation in memory.
    std::weak_ptr<AssetOperation> weak = weak_from_this();
    detail::PostToCompletion([weak] {
      if (auto op = weak.lock()) {
        // Cleared before raising, so a callback that adds another one can post a further step.
        op->m_lateDeliveryPosted = false;
        if (!op->m_destroyed) op->RaiseCompleted();
      }
    });
  }
  return id;
}

void AssetOperation::RemoveCompletedCallback(uint64_t id) {
  for (auto& e : m_completed)
    if (e->id == id) e->live = false;
  std::erase_if(m_completed, [id](const auto& e) { return e->id == id; });
}

void AssetOperation::RaiseCompleted() {
  // Taken out first, so a callback that adds another grows the fresh list and not the one being
  // walked.
  auto snapshot = std::move(m_completed);
  m_completed.clear();
  // Keeps the operation alive while its callbacks run (one may release it).
  auto self = shared_from_this();
  AsyncOperationHandle handle(self);
  for (auto& e : snapshot) {
    // A callback may release the last reference; the remaining ones are then skipped.
    if (!e->live || m_destroyed) continue;
    e->live = false;
    Guarded("completion", handle, e->fn);
  }
}

void AssetOperation::Guarded(const char* what, const AsyncOperationHandle& handle,
                             const std::function<void(const AsyncOperationHandle&)>& fn) {
  // A throwing callback must not end the frame loop or skip the others.
  try {
    fn(handle);
  } catch (const std::exception& e) {
    kLog.Error(std::string("A ") + what + " callback of " + m_debugName + " threw: " + e.what());
  } catch (...) {
    kLog.Error(std::string("A ") + what + " callback of " + m_debugName + " threw");
  }
}

void AssetOperation::DropReference() {
  if (m_destroyed) return;
  if (--m_refCount > 0) return;
  // Keeps the object alive to the end of this function, even if a destruction callback lets go of
  // the last handle.
  auto self = shared_from_this();
  AsyncOperationHandle handle(self);  // taken before the version changes, for the notice
  // Set before Destroy and the notice, so a Release made from either finds an invalid handle and
  // cannot destroy twice.
  m_destroyed = true;
  for (auto& e : m_completed) e->live = false;
  m_completed.clear();
  Destroy();
  Guarded("destruction", handle, [this](const AsyncOperationHandle& h) { m_destroyedEvent.Raise(h); });
  m_destroyedEvent.Clear();
  ++m_version;
}

AsyncOperationHandle::AsyncOperationHandle(std::shared_ptr<AssetOperation> op) : m_op(std::move(op)) {
  if (m_op) m_version = m_op->m_version;
}

// The flag is needed beside the version. During the destruction notice the version still matches,
// and a handle built afterwards copies the bumped one (1 becomes 2) and would match too.
bool AsyncOperationHandle::IsValid() const { return m_op && !m_op->m_destroyed && m_op->m_version == m_version; }
AssetOperation* AsyncOperationHandle::Operation() const { return IsValid() ? m_op.get() : nullptr; }

AsyncOperationStatus AsyncOperationHandle::Status() const {
  return IsValid() ? m_op->Status() : AsyncOperationStatus::None;
}
bool AsyncOperationHandle::IsDone() const { return IsValid() && m_op->IsDone(); }
float AsyncOperationHandle::PercentComplete() const { return IsValid() ? m_op->PercentComplete() : 0.0f; }
std::string AsyncOperationHandle::OperationException() const { return IsValid() ? m_op->Error() : std::string(); }
// Checks only the pointer, so log lines can still name a destroyed operation.
std::string AsyncOperationHandle::DebugName() const { return m_op ? m_op->DebugName() : std::string(); }
int AsyncOperationHandle::ReferenceCount() const { return IsValid() ? m_op->ReferenceCount() : 0; }

AsyncOperationHandle::CallbackId AsyncOperationHandle::OnCompleted(Callback callback) const {
  if (!IsValid() || !callback) return 0;
  return m_op->AddCompleted(std::move(callback));
}

void AsyncOperationHandle::RemoveCompleted(CallbackId id) const {
  if (m_op && id) m_op->RemoveCompletedCallback(id);
}

AsyncOperationHandle::CallbackId AsyncOperationHandle::OnDestroyed(Callback callback) const {
  if (!IsValid() || !callback) return 0;
  return m_op->m_destroyedEvent.Subscribe(std::move(callback));
}

void AsyncOperationHandle::RemoveDestroyed(CallbackId id) const {
  if (m_op && id) m_op->m_destroyedEvent.Unsubscribe(id);
}

AsyncOperationHandle AsyncOperationHandle::Acquire() const {
  if (!IsValid()) return {};
  // Handles do not count themselves, and one going out of scope drops nothing, so each Acquire
  // needs its own Release.
  m_op->AddReference();
  return *this;
}

void AsyncOperationHandle::Release() const {
  if (!IsValid()) {
    if (m_op && m_op->m_resetByLoader) return;  // everything was let go at once
    kLog.Warning("Release of an invalid handle " + DebugName() + " ignored");
    return;
  }
  m_op->DropReference();
}

}  // namespace Engine
