#pragma once
// AssetHandle<T>: the handle of one request to load an asset as T (void:
// any type). Each request has its own operation, so its callbacks and its
// reference are its own; requests for one asset share one load and one
// decoded asset, which is freed when the last request is released.
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/async_operation.h"
#include "engine/assets/resource_location.h"

namespace Engine {

namespace detail {
class AssetEntry;
}

// Who writes the log line when a load fails: the loader (one "[AssetLoader]"
// error), or the caller, which reports the handle's error text in its own
// words and so keeps a failure to one line.
enum class FailureReport { Loader, Caller };

// The operation behind an asset request.
class AssetLoadOperation : public AssetOperation {
 public:
  AssetLoadOperation(ResourceLocationPtr location, std::type_index wanted)
      : m_location(std::move(location)), m_wanted(wanted) {}
  // The asset as the registered type (void-typed); null unless succeeded.
  const std::shared_ptr<void>& Asset() const { return m_asset; }
  // The asset as `wanted`, null when it does not convert.
  std::shared_ptr<void> AssetAs(std::type_index wanted) const;
  // The location loaded; null for a request that failed before it had one.
  const ResourceLocationPtr& Location() const { return m_location; }
  std::type_index WantedType() const { return m_wanted; }

 protected:
  void Execute() override;
  void Destroy() override;

 private:
  friend class AssetLoader;
  friend class detail::AssetEntry;
  void Finish(std::shared_ptr<void> asset, bool success, std::string error);

  ResourceLocationPtr m_location;
  std::type_index m_wanted;
  std::shared_ptr<void> m_asset;
  std::shared_ptr<detail::AssetEntry> m_entry;  // the shared load; none for a failed request
  std::string m_failure;                        // set for a request that fails without loading
  FailureReport m_report = FailureReport::Loader;
};

template <class T = void>
class AssetHandle : public AsyncOperationHandle {
 public:
  AssetHandle() = default;
  // Views an untyped handle; invalid unless it is an asset request.
  explicit AssetHandle(const AsyncOperationHandle& h) {
    if (std::dynamic_pointer_cast<AssetLoadOperation>(h.OperationPtr())) AsyncOperationHandle::operator=(h);
  }
  // A typed handle converts to the generic one.
  template <class U, class = std::enable_if_t<std::is_void_v<T> && !std::is_void_v<U>>>
  AssetHandle(const AssetHandle<U>& h) : AsyncOperationHandle(h) {}

  // The loaded asset; null unless the request succeeded.
  std::shared_ptr<T> Result() const {
    auto* op = static_cast<AssetLoadOperation*>(Operation());
    if (!op || op->Status() != AsyncOperationStatus::Succeeded) return nullptr;
    return std::static_pointer_cast<T>(op->AssetAs(typeid(T)));
  }
  // The location loaded (address, GUID, type, file, labels), or null.
  ResourceLocationPtr Location() const {
    auto* op = static_cast<AssetLoadOperation*>(Operation());
    return op ? op->Location() : nullptr;
  }
  CallbackId OnCompleted(std::function<void(const AssetHandle&)> callback) const {
    return AsyncOperationHandle::OnCompleted(
        [cb = std::move(callback)](const AsyncOperationHandle& h) { cb(AssetHandle(h)); });
  }
  AssetHandle Acquire() const { return AssetHandle(AsyncOperationHandle::Acquire()); }
};

}  // namespace Engine
