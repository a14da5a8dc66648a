#include "assets/load_assets_by_label_operation.h"

#include <exception>

#include "engine/assets/asset_loader.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"LoadAssetsByLabelOperation"};

namespace Corvane::AssetManagement {

using Engine::AsyncOperationHandle;

LoadAssetsByLabelOperation::LoadAssetsByLabelOperation(std::shared_ptr<KeyHandleMap> loadedDictionary,
                                                       std::shared_ptr<KeyHandleMap> loadingDictionary,
                                                       std::string label, LoadedCallback loadedCallback)
    : _label(std::move(label)),
      _loadedDictionary(loadedDictionary ? std::move(loadedDictionary) : std::make_shared<KeyHandleMap>()),
      _loadingDictionary(loadingDictionary ? std::move(loadingDictionary) : std::make_shared<KeyHandleMap>()),
      _loadedCallback(std::move(loadedCallback)) {
  SetDebugName("label " + _label);
}

bool LoadAssetsByLabelOperation::TryGetKeyLocationID(const Engine::ResourceLocator& locator, const std::string& key,
                                                     std::string& internalID) {
  std::vector<Engine::ResourceLocationPtr> found;
  if (locator.Locate(key, std::nullopt, found) && found.size() == 1) {
    internalID = found.front()->internalId;
    return true;
  }
  internalID.clear();
  return false;
}

void LoadAssetsByLabelOperation::ForEachGuidKey(
    const std::function<void(const std::string& key, const std::string& internalID)>& visit) const {
  for (auto& locator : Engine::AssetLoader::ResourceLocators()) {
    for (const std::string& key : locator->Keys()) {
      if (!Engine::IsGuidText(key)) continue;
      std::string id;
      if (TryGetKeyLocationID(*locator, key, id)) visit(key, id);
    }
  }
}

void LoadAssetsByLabelOperation::Execute() {
  m_task = DoTask();
  // An exception ends the body early: the operation fails with its text
  // rather than never completing, so whoever waits for it goes on.
  std::weak_ptr<Engine::AssetOperation> weak = weak_from_this();
  m_task.OnDone([weak] {
    auto self = std::static_pointer_cast<LoadAssetsByLabelOperation>(weak.lock());
    if (!self || self->IsDone() || self->IsDestroyed()) return;
    std::string what = "unknown exception";
    try {
      if (auto e = self->m_task.Exception()) std::rethrow_exception(e);
      what = "ended without completing";
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    kLog.Error(self->_label + ": " + what);
    self->Complete({}, false, what);
  });
}

Engine::AssetTask LoadAssetsByLabelOperation::DoTask() {
  // Keeps the operation alive while the body runs; the frame (and this
  // reference) goes when the operation is destroyed.
  auto self = shared_from_this();

  // 1. Every location that carries the label.
  auto lookup = Engine::AssetLoader::LoadResourceLocationsAsync(_label);
  co_await lookup;
  std::vector<Engine::ResourceLocationPtr> locations = lookup.Result();
  lookup.Release();

  // 2. Load each under its primary key; the loader shares loads under way or done.
  std::weak_ptr<Engine::AssetOperation> weak = weak_from_this();
  for (auto& location : locations) {
    auto handle = Engine::AssetLoader::LoadAssetAsync<void>(location->primaryKey);
    m_result.push_back(handle);
    const std::string& id = location->internalId;
    m_startedById.try_emplace(id, handle);
    handle.OnCompleted([weak, id](const AsyncOperationHandle& done) {
      if (auto op = std::static_pointer_cast<LoadAssetsByLabelOperation>(weak.lock()))
        op->m_completedById.try_emplace(id, done);
    });
  }

  // 3. Mark as loading every GUID key whose single location was started.
  ForEachGuidKey([&](const std::string& key, const std::string& id) {
    auto started = m_startedById.find(id);
    if (started != m_startedById.end() && !_loadingDictionary->count(key))
      _loadingDictionary->emplace(key, started->second);
  });

  // 4. Wait for each load in list order. A load that was already done has
  // its completion callback still queued; it counts as completed now.
  for (size_t i = 0; i < m_result.size(); ++i) {
    AsyncOperationHandle handle = m_result[i];
    co_await handle;
    if (handle.IsDone()) m_completedById.try_emplace(locations[i]->internalId, handle);
  }

  // 5. Move the keys of finished loads from loading to loaded. A failed load
  // leaves the loading cache but is not entered as loaded.
  std::vector<std::pair<std::string, AsyncOperationHandle>> newlyLoaded;
  ForEachGuidKey([&](const std::string& key, const std::string& id) {
    auto completed = m_completedById.find(id);
    if (completed == m_completedById.end()) return;
    _loadingDictionary->erase(key);
    if (completed->second.Status() != Engine::AsyncOperationStatus::Succeeded) return;
    if (_loadedDictionary->count(key)) return;  // already loaded: not reported again
    _loadedDictionary->emplace(key, completed->second);
    newlyLoaded.emplace_back(key, completed->second);
  });
  // Told after the caches are settled; a callback may even release this operation.
  for (auto& [key, handle] : newlyLoaded) {
    if (IsDestroyed()) co_return;
    if (_loadedCallback) _loadedCallback(key, handle);
  }
  if (IsDestroyed()) co_return;

  // 6. Done.
  Complete(m_result, true, {});
}

void LoadAssetsByLabelOperation::Destroy() {
  m_task = Engine::AssetTask();  // stops a body still waiting
  m_startedById.clear();
  m_completedById.clear();
  m_result.clear();
  AssetOperationBase::Destroy();
}

}  // namespace Corvane::AssetManagement
