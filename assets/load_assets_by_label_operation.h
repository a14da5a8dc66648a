#pragma once
// LoadAssetsByLabelOperation: an asset loader operation that loads every
// asset carrying a label and keeps two caches of its caller up to date:
// which asset keys (GUID keys of the catalog) are loading, and which are
// loaded, each with the handle of its load. The caches are shared with the
// caller without locks (main thread only).
//
//   auto loaded = std::make_shared<LoadAssetsByLabelOperation::KeyHandleMap>();
//   auto loading = std::make_shared<LoadAssetsByLabelOperation::KeyHandleMap>();
//   auto op = Engine::AssetLoader::StartOperation<LoadAssetsByLabelOperation::ResultType>(
//       std::make_shared<LoadAssetsByLabelOperation>(loaded, loading, "ui", onLoaded));
//
// Each handle of the result list carries one reference, the caller's: the
// caller releases each once when done. The cache entries are copies of those
// handles, not references of their own.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_handle.h"
#include "engine/assets/asset_task.h"
#include "engine/assets/async_operation.h"
#include "engine/assets/resource_location.h"

namespace Corvane::AssetManagement {

class LoadAssetsByLabelOperation : public Engine::AssetOperationBase<std::vector<Engine::AssetHandle<>>> {
 public:
  using ResultType = std::vector<Engine::AssetHandle<>>;
  using KeyHandleMap = std::unordered_map<std::string, Engine::AsyncOperationHandle>;
  using LoadedCallback = std::function<void(const std::string& key, const Engine::AsyncOperationHandle& handle)>;

  // A missing dictionary is replaced by a new empty one.
  LoadAssetsByLabelOperation(std::shared_ptr<KeyHandleMap> loadedDictionary,
                             std::shared_ptr<KeyHandleMap> loadingDictionary, std::string label,
                             LoadedCallback loadedCallback);

  // True, with the location's internal id, when `locator` resolves `key`
  // (for any asset type) to exactly one location; otherwise false and an empty id.
  static bool TryGetKeyLocationID(const Engine::ResourceLocator& locator, const std::string& key,
                                  std::string& internalID);

  const std::shared_ptr<KeyHandleMap>& LoadedDictionary() const { return _loadedDictionary; }
  const std::shared_ptr<KeyHandleMap>& LoadingDictionary() const { return _loadingDictionary; }
  const std::string& Label() const { return _label; }

 protected:
  // Start hook: runs DoTask.
  void Execute() override;
  // The asynchronous body; ends when the operation has completed.
  Engine::AssetTask DoTask();
  void Destroy() override;

 private:
  // Visits every GUID key of every locator that resolves to one location.
  void ForEachGuidKey(const std::function<void(const std::string& key, const std::string& internalID)>& visit) const;

  std::string _label;
  std::shared_ptr<KeyHandleMap> _loadedDictionary;
  std::shared_ptr<KeyHandleMap> _loadingDictionary;
  LoadedCallback _loadedCallback;

  // Working state of one run.
  ResultType m_result;
  std::unordered_map<std::string, Engine::AsyncOperationHandle> m_startedById;    // internal id -> first handle
  std::unordered_map<std::string, Engine::AsyncOperationHandle> m_completedById;  // internal id -> first done
  Engine::AssetTask m_task;
};

}  // namespace Corvane::AssetManagement
