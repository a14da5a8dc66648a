#pragma once
// The operation behind AssetLoader::LoadAssetsAsync: one request per
// location, completed once every request has; it holds the requests (and so
// their assets) until it is released.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_handle.h"
#include "engine/assets/async_operation.h"

namespace Engine {
namespace detail {

// Non-template part: starts the requests and tracks them.
class LoadAssetsBase {
 protected:
  // Returns the failure text when `key` has no location of `type`.
  std::string StartRequests(const std::string& key, std::type_index type);
  void ReleaseRequests();
  std::vector<AsyncOperationHandle> m_requests;
};

template <class T>
class LoadAssetsOperation : public AssetOperationBase<std::vector<std::shared_ptr<T>>>, LoadAssetsBase {
 public:
  LoadAssetsOperation(std::string key, std::function<void(const std::shared_ptr<T>&)> perAsset)
      : m_key(std::move(key)), m_perAsset(std::move(perAsset)) {}

 protected:
  void Execute() override {
    std::string failure = StartRequests(m_key, typeid(T));
    if (!failure.empty()) {
      this->Complete({}, false, failure);
      return;
    }
    m_remaining = static_cast<int>(m_requests.size());
    for (auto& request : m_requests) {
      // A request completes at most once; the operation outlives it (it holds it).
      request.OnCompleted([this](const AsyncOperationHandle& h) { OnOne(AssetHandle<T>(h)); });
    }
  }
  void Destroy() override {
    ReleaseRequests();
    AssetOperationBase<std::vector<std::shared_ptr<T>>>::Destroy();
  }

 private:
  void OnOne(const AssetHandle<T>& h) {
    if (this->IsDone() || this->IsDestroyed()) return;
    if (h.Status() == AsyncOperationStatus::Succeeded && m_perAsset) m_perAsset(h.Result());
    if (--m_remaining > 0) return;
    std::vector<std::shared_ptr<T>> result;
    for (auto& r : m_requests) {
      AssetHandle<T> typed(r);
      if (typed.Status() != AsyncOperationStatus::Succeeded) {
        this->Complete({}, false, typed.OperationException());
        return;
      }
      result.push_back(typed.Result());
    }
    this->Complete(std::move(result), true, {});
  }

  std::string m_key;
  std::function<void(const std::shared_ptr<T>&)> m_perAsset;
  int m_remaining = 0;
};

}  // namespace detail

template <class T>
OperationHandle<std::vector<std::shared_ptr<T>>> AssetLoader::LoadAssetsAsync(
    const std::string& key, std::function<void(const std::shared_ptr<T>&)> perAsset) {
  if (key.empty()) {
    RefuseEmptyKey();
    return {};
  }
  auto op = std::make_shared<detail::LoadAssetsOperation<T>>(key, std::move(perAsset));
  op->SetDebugName(key + " (all)");
  return StartOperation<std::vector<std::shared_ptr<T>>>(op);
}

}  // namespace Engine
