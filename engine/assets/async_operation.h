#pragma once
// Asynchronous operations of the asset loader and the handles that reach them.
//
// An AssetOperation is one piece of asynchronous work (an asset load, a
// location look-up, a composite operation such as a load by label). It is
// shared by its handles and reference counted: it starts with one reference,
// AsyncOperationHandle::Acquire adds one and Release drops one. When the last
// reference goes, the operation is destroyed: its destruction notice is
// raised, its result is freed, and every handle to it reads as invalid from
// then on (a version number, like a generation counter, tells stale handles).
//
// Everything here runs on the main thread. Completion callbacks run when the
// operation completes, which for loads is the FramePhase::AssetCompletion
// step of the frame loop. A callback added to an operation that is already
// done runs in the next AssetCompletion step, never inside the call that
// added it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace Engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };
// "None", "Succeeded", "Failed".
const char* ToString(AsyncOperationStatus status);

class AsyncOperationHandle;
class AssetLoader;

class AssetOperation : public std::enable_shared_from_this<AssetOperation> {
 public:
  AssetOperation() = default;
  virtual ~AssetOperation() = default;
  AssetOperation(const AssetOperation&) = delete;
  AssetOperation& operator=(const AssetOperation&) = delete;

  AsyncOperationStatus Status() const { return m_status; }
  bool IsDone() const { return m_done; }
  // Error text of a failed operation; empty otherwise.
  const std::string& Error() const { return m_error; }
  virtual float PercentComplete() const { return m_done ? 1.0f : 0.0f; }
  // A readable name for log lines ("Sounds/Tap (AudioConfig)").
  const std::string& DebugName() const { return m_debugName; }
  void SetDebugName(std::string name) { m_debugName = std::move(name); }
  int ReferenceCount() const { return m_refCount; }
  // Bumped when the operation is destroyed; handles compare it.
  uint32_t Version() const { return m_version; }
  bool IsDestroyed() const { return m_destroyed; }

 protected:
  // Start hook: AssetLoader::StartOperation calls it once.
  virtual void Execute() = 0;
  // Frees what the operation holds; runs when the last reference goes,
  // before the destruction notice.
  virtual void Destroy() {}
  // Marks the operation done with its status and raises the completion
  // callbacks. A second call is ignored.
  void CompleteBase(bool success, std::string error);

 private:
  friend class AsyncOperationHandle;
  friend class AssetLoader;

  void AddReference() { ++m_refCount; }
  void DropReference();

  AsyncOperationStatus m_status = AsyncOperationStatus::None;
  bool m_done = false;
  bool m_destroyed = false;
  bool m_started = false;
  bool m_resetByLoader = false;  // destroyed by AssetLoader::Reset: a late Release is silent
  int m_refCount = 1;
  uint32_t m_version = 1;
  std::string m_error;
  std::string m_debugName;
  // Completion callbacks: raised once at completion, then dropped; callbacks
  // added later are delivered in the next completion step.
  struct CallbackEntry {
    uint64_t id;
    std::function<void(const AsyncOperationHandle&)> fn;
    bool live;
  };
  std::vector<std::shared_ptr<CallbackEntry>> m_completed;
  uint64_t m_nextCallbackId = 0;
  bool m_lateDeliveryPosted = false;
  Event<const AsyncOperationHandle&> m_destroyedEvent;

  uint64_t AddCompleted(std::function<void(const AsyncOperationHandle&)> fn);
  void RemoveCompletedCallback(uint64_t id);
  void RaiseCompleted();
  void Guarded(const char* what, const AsyncOperationHandle& handle,
               const std::function<void(const AsyncOperationHandle&)>& fn);
};

// An operation with a result of type TResult.
template <class TResult>
class AssetOperationBase : public AssetOperation {
 public:
  const TResult& Result() const { return m_result; }

 protected:
  void Complete(TResult result, bool success, std::string error) {
    if (IsDone()) return;
    m_result = std::move(result);
    CompleteBase(success, std::move(error));
  }
  void Destroy() override { m_result = TResult{}; }

 private:
  TResult m_result{};
};

// Untyped handle. Cheap to copy; copies refer to the same operation and the
// same references (a copy is not a new reference: use Acquire for that).
// Every accessor is safe on an invalid handle (none, false, empty).
class AsyncOperationHandle {
 public:
  using CallbackId = uint64_t;
  using Callback = std::function<void(const AsyncOperationHandle&)>;

  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<AssetOperation> op);

  // The operation exists and has not been destroyed.
  bool IsValid() const;
  AsyncOperationStatus Status() const;
  bool IsDone() const;
  float PercentComplete() const;
  // The error text of a failed operation; empty when there is none.
  std::string OperationException() const;
  std::string DebugName() const;
  int ReferenceCount() const;

  // Completion callback (see the file comment for timing); returns an id for
  // RemoveCompleted, 0 when the handle is invalid.
  CallbackId OnCompleted(Callback callback) const;
  void RemoveCompleted(CallbackId id) const;
  // Destruction notice: raised once, when the last reference is released.
  CallbackId OnDestroyed(Callback callback) const;
  void RemoveDestroyed(CallbackId id) const;

  // Adds a reference and returns a handle that carries it.
  AsyncOperationHandle Acquire() const;
  // Drops one reference (the same as AssetLoader::Release). Releasing an
  // invalid handle logs a warning and does nothing.
  void Release() const;

  // The operation, or null when the handle is invalid.
  AssetOperation* Operation() const;
  const std::shared_ptr<AssetOperation>& OperationPtr() const { return m_op; }

  bool operator==(const AsyncOperationHandle& o) const { return m_op == o.m_op && m_version == o.m_version; }

 protected:
  std::shared_ptr<AssetOperation> m_op;
  uint32_t m_version = 0;
};

// Handle of an operation with a result of type TResult (location look-ups,
// loads of several assets, composite operations).
template <class TResult>
class OperationHandle : public AsyncOperationHandle {
 public:
  OperationHandle() = default;
  explicit OperationHandle(std::shared_ptr<AssetOperationBase<TResult>> op) : AsyncOperationHandle(std::move(op)) {}
  // Views an untyped handle; reads as invalid when its operation has another result type.
  explicit OperationHandle(const AsyncOperationHandle& h) {
    if (std::dynamic_pointer_cast<AssetOperationBase<TResult>>(h.OperationPtr())) AsyncOperationHandle::operator=(h);
  }

  // The result; a default value while the handle is invalid.
  const TResult& Result() const {
    static const TResult empty{};
    auto* op = static_cast<AssetOperationBase<TResult>*>(Operation());
    return op ? op->Result() : empty;
  }
  CallbackId OnCompleted(std::function<void(const OperationHandle&)> callback) const {
    return AsyncOperationHandle::OnCompleted(
        [cb = std::move(callback)](const AsyncOperationHandle& h) { cb(OperationHandle(h)); });
  }
  OperationHandle Acquire() const { return OperationHandle(AsyncOperationHandle::Acquire()); }
};

}  // namespace Engine
