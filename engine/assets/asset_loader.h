#pragma once
// AssetLoader: the process-wide asset loader. It reads the catalog
// (content/catalog.json, lazily on first use, or any catalog given to
// LoadCatalog), resolves keys (address, GUID, extra key or label) to
// locations, reads and decodes files on a small worker pool, and completes
// requests on the main thread in the FramePhase::AssetCompletion step.
// Requests for one asset share one load and one decoded asset; the asset is
// freed when the last handle to it is released. A request for an asset that
// is already decoded is done (Succeeded) when the call returns; callbacks
// added to it still run in the next completion step. App::Reset resets the
// loader (every operation let go without notices, catalogs forgotten).
// Built-in types: "Text" (TextAsset), "Texture" (Texture2D), "Sprite".
//
//   auto h = Engine::AssetLoader::LoadAssetAsync<Engine::TextAsset>("Texts/Hello");
//   h.OnCompleted([](const Engine::AssetHandle<Engine::TextAsset>& done) {
//     if (done.Status() == Engine::AsyncOperationStatus::Succeeded) use(*done.Result());
//   });
//   ...
//   Engine::AssetLoader::Release(h);   // when the owner goes (OnDestroy)
//
// Failures (empty key: invalid handle at once; unknown key, wrong type,
// unregistered type, missing or corrupt file: a valid handle that fails in
// the next completion step with the reason as its error text) write one log
// line "[AssetLoader] ..." (none for a request made with
// FailureReport::Caller, whose owner reports it) and never throw. Main thread only, except the
// decoders (see asset_types.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/asset_handle.h"
#include "engine/assets/async_operation.h"
#include "engine/assets/resource_location.h"

namespace Engine {

namespace detail {
class AssetEntry;
struct DecodeResult;
}  // namespace detail

class AssetLoader {
 public:
  // Installs the "AssetLoader" completion hook and the built-in types. Done
  // lazily by every load; calling it again does nothing.
  static void Install();
  // Releases every operation, waits for the workers and forgets the
  // catalogs (tests, shutdown). Registered types stay.
  static void Reset();

  // Adds the catalog at `path` as a locator; its files are relative to
  // `contentRoot` (default: the catalog's folder). Once any catalog is
  // added, the default content/catalog.json is not loaded by itself.
  static bool LoadCatalog(const std::string& path, const std::string& contentRoot = {});
  static void AddResourceLocator(std::shared_ptr<ResourceLocator> locator);
  static const std::vector<std::shared_ptr<ResourceLocator>>& ResourceLocators();

  // Locations under `key` across every locator, optionally only those that
  // hand out as `type`. Empty when there are none (not an error). Safe to
  // call from a decoder on a worker thread (to find a referenced asset).
  static std::vector<ResourceLocationPtr> Locate(const std::string& key,
                                                 std::optional<std::type_index> type = std::nullopt);
  // The same as an operation: done at once (the catalog is in memory), so
  // awaiting it does not suspend; its completion callbacks run in the next
  // completion step. Succeeds with an empty list for an unknown key.
  static OperationHandle<std::vector<ResourceLocationPtr>> LoadResourceLocationsAsync(
      const std::string& key, std::optional<std::type_index> type = std::nullopt);

  // Loads the first location under `key` that is of type T.
  template <class T>
  static AssetHandle<T> LoadAssetAsync(const std::string& key, FailureReport report = FailureReport::Loader) {
    return AssetHandle<T>(LoadByKey(key, typeid(T), report));
  }
  template <class T>
  static AssetHandle<T> LoadAssetAsync(const ResourceLocationPtr& location,
                                       FailureReport report = FailureReport::Loader) {
    return AssetHandle<T>(LoadLocation(location, typeid(T), report));
  }

  // Loads every location under `key` of type T; `perAsset` is told of each
  // asset as it arrives. Succeeds with all of them (in location order) or
  // fails with the first error.
  template <class T>
  static OperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
      const std::string& key, std::function<void(const std::shared_ptr<T>&)> perAsset = {});

  // Starts a custom operation (its Execute runs now) and returns its handle.
  template <class TResult>
  static OperationHandle<TResult> StartOperation(std::shared_ptr<AssetOperationBase<TResult>> op) {
    OperationHandle<TResult> handle(op);
    Start(op);
    return handle;
  }

  // Drops one reference of the handle's operation.
  static void Release(const AsyncOperationHandle& handle);
  // Completes an asset request now, blocking while a worker reads and
  // decodes its file: for what must be on screen in the frame that asks.
  // The requests sharing that load complete with it (their callbacks run
  // inside this call); other loads are untouched. Returns whether the
  // handle is done (false for an invalid handle or another kind of operation
  // that is still running).
  static bool WaitForCompletion(const AsyncOperationHandle& handle);

  // Assets decoded and held (shared loads alive); loads waiting for a worker
  // or for completion. For tests and diagnostics.
  static int LiveAssetCount();
  static int PendingLoadCount();
  // How many times the file of `internalId` was decoded (tests of sharing).
  static int DecodeCount(const std::string& internalId);

  // Untyped forms used by the templates above and by AssetKey.
  static AsyncOperationHandle LoadByKey(const std::string& key, std::type_index type,
                                        FailureReport report = FailureReport::Loader);
  static AsyncOperationHandle LoadLocation(const ResourceLocationPtr& location, std::type_index type,
                                           FailureReport report = FailureReport::Loader);

 private:
  friend class AssetLoadOperation;
  static void Start(const std::shared_ptr<AssetOperation>& op);
  static void RefuseEmptyKey();
  static void EnsureCatalog();
  static void SubmitDecode(const std::shared_ptr<detail::AssetEntry>& entry);
  static void FinishEntry(const std::shared_ptr<detail::AssetEntry>& entry, detail::DecodeResult result);
  static AsyncOperationHandle FailedRequest(ResourceLocationPtr location, std::type_index type,
                                            const std::string& error, const std::string& debugName,
                                            FailureReport report);
};

}  // namespace Engine

#include "engine/assets/detail/load_assets_operation.h"
