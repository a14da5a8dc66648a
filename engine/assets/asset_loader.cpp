/*
 * Turns keys into locations, locations into shared load entries, and entries into finished
 * requests. LoadByKey picks a location, and LoadLocation finds or creates the entry for its
 * internal id and attaches a counted request to it. A new entry sends a decode job to a worker,
 * which posts the result back for FinishEntry to store and hand to the waiting requests.
 * Destroying the last request takes the entry out of the map. The catalog fields are guarded by a
 * mutex; the entries, counts and live list have no lock and belong to the main thread.
 */
#include "engine/assets/asset_loader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "engine/assets/asset_types.h"
#include "engine/assets/detail/asset_entry.h"
#include "engine/assets/detail/completion_queue.h"
#include "engine/assets/detail/worker_pool.h"
#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AssetLoader"};

namespace Engine {
namespace {

using detail::AssetEntry;

// Main-thread state of the loader.
struct LoaderState {
  // Guards the catalog fields: decoders may locate other assets from a worker.
  std::recursive_mutex catalogMutex;
  // Search order: results of earlier locators come first, so they win when a load takes the first
  // location that converts.
  std::vector<std::shared_ptr<ResourceLocator>> locators;
  std::shared_ptr<ResourceLocator> defaultLocator;  // from ContentPath()/catalog.json
  std::string defaultRoot;                          // the content path it was read from
  bool defaultTried = false;
  bool catalogGiven = false;  // a catalog was added explicitly
  std::unordered_map<std::string, std::shared_ptr<AssetEntry>> entries;  // by internal id
  std::unordered_map<std::string, int> decodeCounts;
  // Weak, so that tracking an operation does not keep it alive.
  std::vector<std::weak_ptr<AssetOperation>> live;  // for Reset
};

// Never destroyed: assets held at exit must not be freed after the services
// their destructors use (audio, render) are gone.
LoaderState& S() {
  static auto* state = new LoaderState();
  return *state;
}

std::string Demangle(std::type_index type) {
  if (type == std::type_index(typeid(void))) return "any asset";
  int status = 0;
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // The demangled text is allocated with malloc, hence the free below. On failure the raw type
  // name is used, and freeing null does nothing.
  std::string out = status == 0 && d ? d : type.name();
  std::free(d);
  return out;
}

void Track(const std::shared_ptr<AssetOperation>& op) {
  auto& live = S().live;
  // Sweeps expired entries only at sizes 128, 192, 256 and so on, to keep tracking cheap. If 100
  // of 128 have expired, 28 remain and the next sweep comes when the list is back at 128.
  if (live.size() > 64 && live.size() % 64 == 0)
    std::erase_if(live, [](const auto& w) { return w.expired(); });
  live.push_back(op);
}

}  // namespace

// Ends a load on the main thread, reached either from the posted completion or from
// WaitForCompletion. Whichever takes the job's result first calls it, so a result is processed
// once.
void AssetLoader::FinishEntry(const std::shared_ptr<AssetEntry>& entry, detail::DecodeResult result) {
  if (entry->dropped) return;  // every request went away; the asset is freed with `result`
  std::shared_ptr<void> asset = std::move(result.decoded.asset);
  std::string error = std::move(result.error);
  // Some decoders leave a last step for the main thread. Its returned pointer decides the outcome:
  // null is a failure even without an error text, and exceptions become the error text.
  if (error.empty() && result.decoded.mainThread) {
    std::string stepError;
    try {
      asset = result.decoded.mainThread(stepError);
    } catch (const std::exception& e) {
      stepError = e.what();
    } catch (...) {
      stepError = "unknown exception";
    }
    if (!asset) error = "Cannot decode '" + entry->location->file + "' of '" + entry->location->primaryKey +
                        "': " + (stepError.empty() ? "no asset" : stepError);
  }
  // The state and asset are stored before any request is finished, so a request started from a
  // callback sees a settled entry and does not join the waiting list.
  entry->state = error.empty() ? AssetEntry::State::Loaded : AssetEntry::State::Failed;
  entry->asset = error.empty() ? asset : nullptr;
  entry->error = error;
  // One line for a failed load, unless every request reports failures itself.
  const bool loaderReports = std::any_of(entry->waiting.begin(), entry->waiting.end(), [](const auto& w) {
    auto op = w.lock();
    return op && op->m_report == FailureReport::Loader;
  });
  if (!error.empty() && loaderReports) kLog.Error(error);
  entry->job.reset();
  // Moved to a local because a callback may release the last request, and Destroy then clears
  // entry->waiting, which would break a loop running over it.
  auto waiting = std::move(entry->waiting);
  entry->waiting.clear();
  for (auto& w : waiting)
    if (auto op = w.lock()) op->Finish(entry->asset, error.empty(), error);
}

// Reads and decodes on a worker; the result comes back through the completion queue.
void AssetLoader::SubmitDecode(const std::shared_ptr<AssetEntry>& entry) {
  // Counts submitted jobs, so a load whose file turns out to be missing counts too. The number
  // outlives the entry and is cleared by Reset.
  ++S().decodeCounts[entry->location->internalId];
  ResourceLocationPtr location = entry->location;
  detail::ErasedDecoder decode = entry->type.decode;
  // The job holds the entry weakly, so releasing all requests lets the entry go while the worker
  // is still busy. The location is held strongly because the decoder gets a raw pointer to it.
  std::weak_ptr<AssetEntry> weak = entry;
  auto job = entry->job = std::make_shared<detail::DecodeJob>();
  detail::WorkerPool::Get().Submit([location, decode, weak, job] {
    detail::DecodeResult result;
    AssetSource src;
    src.location = location.get();
    src.contentRoot = location->contentRoot;
    src.path = location->contentRoot + "/" + location->file;
    std::string why;
    auto bytes = Files::ReadBytes(src.path, &why);
    std::string what = "'" + location->file + "' of '" + location->primaryKey + "'";
    if (!bytes) {
      result.error = Files::Exists(src.path) ? "Cannot read " + what + ": " + why : "Missing file " + what;
    } else {
      src.bytes = std::move(*bytes);
      // Exceptions are turned into error text here, so that they reach the request as a failure
      // and do not escape into the worker thread.
      try {
        result.decoded = decode(src);
        if (!result.decoded.error.empty())
          result.error = "Cannot decode " + what + ": " + result.decoded.error;
        else if (!result.decoded.asset && !result.decoded.mainThread)
          result.error = "Cannot decode " + what + ": no asset";
      } catch (const std::exception& e) {
        result.error = "Cannot decode " + what + ": " + e.what();
      } catch (...) {
        result.error = "Cannot decode " + what + ": unknown exception";
      }
      // Drops whatever a failing decoder left behind, so a result never carries both an error and
      // an asset.
      if (!result.error.empty()) result.decoded = {};
    }
    // The result must be in the job before the completion is posted, otherwise the main thread
    // could run the completion and take nothing.
    job->Put(std::move(result));
    detail::PostFromWorker([weak, job] {
      auto taken = job->Take();  // none when a wait on the main thread finished the load first
      auto e = weak.lock();
      if (taken && e) FinishEntry(e, std::move(*taken));
    });
  });
}

// Builds a request without an entry, which Execute recognises as one that fails with m_failure.
// The log line is written here at once, while the handle fails later. The caller still has to
// Start it.
AsyncOperationHandle AssetLoader::FailedRequest(ResourceLocationPtr location, std::type_index type,
                                                const std::string& error, const std::string& debugName,
                                                FailureReport report) {
  if (report == FailureReport::Loader) kLog.Error(error);
  auto op = std::make_shared<AssetLoadOperation>(std::move(location), type);
  op->m_report = report;
  op->SetDebugName(debugName);
  AsyncOperationHandle handle(op);
  op->m_failure = error;
  return handle;
}

namespace {

class LocationsOperation : public AssetOperationBase<std::vector<ResourceLocationPtr>> {
 public:
  LocationsOperation(std::string key, std::optional<std::type_index> type) : m_key(std::move(key)), m_type(type) {}

 protected:
  void Execute() override { Complete(AssetLoader::Locate(m_key, m_type), true, {}); }

 private:
  std::string m_key;
  std::optional<std::type_index> m_type;
};

}  // namespace

// ---- AssetLoadOperation -------------------------------------------------

std::shared_ptr<void> AssetLoadOperation::AssetAs(std::type_index wanted) const {
  // A request for an unknown key has no location, and so no registered type to cast from.
  if (!m_asset || !m_location) return nullptr;
  return AssetTypes::Cast(m_asset, m_location->type, wanted);
}

void AssetLoadOperation::Execute() {
  if (!m_entry) {
    // Fails without loading, in the next completion step like any load.
    std::weak_ptr<AssetOperation> weak = weak_from_this();
    // Holds the request weakly, so one released before the completion step is skipped.
    detail::PostToCompletion([weak] {
      if (auto op = std::static_pointer_cast<AssetLoadOperation>(weak.lock())) op->Finish(nullptr, false, op->m_failure);
    });
    return;
  }
  switch (m_entry->state) {
    case AssetEntry::State::Loaded:
      Finish(m_entry->asset, true, {});  // shared and already decoded: done at once
      break;
    // A failed entry stays in the map while a request holds it, so further requests get the same
    // error without reading the file again. After the last release, the next load tries afresh.
    case AssetEntry::State::Failed: {
      std::weak_ptr<AssetOperation> weak = weak_from_this();
      detail::PostToCompletion([weak] {
        auto op = std::static_pointer_cast<AssetLoadOperation>(weak.lock());
        if (op && op->m_entry) op->Finish(nullptr, false, op->m_entry->error);
      });
      break;
    }
    case AssetEntry::State::Loading:
      m_entry->waiting.push_back(std::static_pointer_cast<AssetLoadOperation>(shared_from_this()));
      break;
  }
}

void AssetLoadOperation::Finish(std::shared_ptr<void> asset, bool success, std::string error) {
  // A request can be finished twice, for example by WaitForCompletion and then by a completion
  // posted earlier. The first call wins.
  if (IsDone() || IsDestroyed()) return;
  m_asset = success ? std::move(asset) : nullptr;
  CompleteBase(success, std::move(error));
}

void AssetLoadOperation::Destroy() {
  m_asset.reset();
  if (!m_entry) return;
  // The local reference keeps the entry alive to the end of this method, after the request has let
  // go of it.
  auto entry = std::move(m_entry);
  m_entry.reset();
  // With two requests, the first release takes the count from 2 to 1 and stops here; the second
  // reaches 0 and frees the asset.
  if (--entry->requests > 0) return;
  // The last request: free the asset and forget the load.
  entry->dropped = true;
  entry->asset.reset();
  entry->waiting.clear();
  auto it = S().entries.find(entry->location->internalId);
  // Erases the slot only if it still holds this entry, so a newer load under the same id is left
  // in place.
  if (it != S().entries.end() && it->second == entry) S().entries.erase(it);
}

// ---- AssetLoader ---------------------------------------------------------

namespace {
// Once per process, before anything asks which type a location hands out as.
void EnsureBuiltinTypes() {
  // call_once because Locate with a type filter may get here from a decoder on a worker thread.
  static std::once_flag once;
  std::call_once(once, [] { AssetTypes::RegisterBuiltins(); });
}
}  // namespace

void AssetLoader::Install() {
  EnsureBuiltinTypes();
  App::EnsureHook(
      FramePhase::AssetCompletion, "Engine.AssetLoader", [] { detail::RunCompletions(); }, [] { Reset(); });
}

void AssetLoader::Reset() {
  // The workers must be idle before the queue is cleared, or a job still running could post its
  // completion afterwards.
  detail::WorkerPool::Get().WaitIdle();
  detail::ClearCompletions();
  auto& s = S();
  auto live = std::move(s.live);
  s.live.clear();
  for (auto& w : live) {
    auto op = w.lock();
    if (!op || op->m_destroyed) continue;
    // Silently: the owners of the callbacks are gone with the scenes.
    op->m_destroyed = true;
    op->m_resetByLoader = true;
    op->m_completed.clear();
    op->m_destroyedEvent.Clear();
    op->Destroy();
    ++op->m_version;
  }
  s.entries.clear();
  s.decodeCounts.clear();
  std::lock_guard lock(s.catalogMutex);
  s.locators.clear();
  s.defaultLocator.reset();
  s.defaultRoot.clear();
  s.defaultTried = false;
  s.catalogGiven = false;
  // Cleared again, as destroying operations and freeing assets above may have posted more.
  detail::ClearCompletions();
}

void AssetLoader::EnsureCatalog() {
  auto& s = S();
  std::lock_guard lock(s.catalogMutex);
  if (s.catalogGiven) return;
  std::string root = Application::ContentPath();
  // The default catalog belongs to one content path. Asking again under the same path returns
  // here, so a missing file is warned about once; a changed path drops the old locator and reads
  // the new catalog.
  if (s.defaultTried && s.defaultRoot == root) return;
  if (s.defaultLocator) std::erase(s.locators, s.defaultLocator);
  s.defaultLocator.reset();
  s.defaultTried = true;
  s.defaultRoot = root;
  std::string path = root + "/catalog.json";
  MFN_WARN_FAIL_COND(!Files::Exists(path), kLog, "No catalog at " + path);
  s.defaultLocator = ReadCatalog(path, root);
  if (s.defaultLocator) s.locators.push_back(s.defaultLocator);
}

bool AssetLoader::LoadCatalog(const std::string& path, const std::string& contentRoot) {
  std::string root = contentRoot;
  if (root.empty()) {
    auto slash = path.find_last_of('/');
    // Without a root, "mods/a/catalog.json" gives "mods/a", and a bare "catalog.json" gives ".".
    root = slash == std::string::npos ? "." : path.substr(0, slash);
  }
  auto locator = ReadCatalog(path, root);
  if (!locator) return false;
  AddResourceLocator(std::move(locator));
  return true;
}

void AssetLoader::AddResourceLocator(std::shared_ptr<ResourceLocator> locator) {
  if (!locator) return;
  auto& s = S();
  std::lock_guard lock(s.catalogMutex);
  // The first explicit locator pushes out a default catalog that was already read. A null locator
  // returns earlier and leaves the default in use.
  if (!s.catalogGiven && s.defaultLocator) std::erase(s.locators, s.defaultLocator);
  s.catalogGiven = true;
  s.locators.push_back(std::move(locator));
}

const std::vector<std::shared_ptr<ResourceLocator>>& AssetLoader::ResourceLocators() {
  EnsureCatalog();
  return S().locators;
}

std::vector<ResourceLocationPtr> AssetLoader::Locate(const std::string& key, std::optional<std::type_index> type) {
  if (type) EnsureBuiltinTypes();  // a filter by type needs the types, also before the first load
  std::vector<std::shared_ptr<ResourceLocator>> locators;
  {
    // The list is copied under the lock and searched outside it. ResourceLocators locks the same
    // mutex again through EnsureCatalog, which is why the mutex is recursive.
    std::lock_guard lock(S().catalogMutex);
    locators = ResourceLocators();
  }
  std::vector<ResourceLocationPtr> all;
  for (auto& locator : locators) {
    std::vector<ResourceLocationPtr> found;
    if (locator->Locate(key, type, found)) all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

OperationHandle<std::vector<ResourceLocationPtr>> AssetLoader::LoadResourceLocationsAsync(
    const std::string& key, std::optional<std::type_index> type) {
  auto op = std::make_shared<LocationsOperation>(key, type);
  op->SetDebugName(key + " (locations)");
  return StartOperation<std::vector<ResourceLocationPtr>>(op);
}

AsyncOperationHandle AssetLoader::LoadByKey(const std::string& key, std::type_index type, FailureReport report) {
  Install();
  if (key.empty()) {
    RefuseEmptyKey();
    return {};
  }
  auto all = Locate(key);
  if (all.empty()) {
    AsyncOperationHandle h = FailedRequest(nullptr, type, "Unknown key '" + key + "'", key, report);
    Start(h.OperationPtr());
    return h;
  }
  // A key such as a label may cover several types: with a texture first and a text second, a
  // request for text takes the second.
  for (auto& location : all)
    if (AssetTypes::Converts(location->type, type)) return LoadLocation(location, type, report);
  return LoadLocation(all.front(), type, report);  // fails with the reason
}

AsyncOperationHandle AssetLoader::LoadLocation(const ResourceLocationPtr& location, std::type_index type,
                                               FailureReport report) {
  Install();
  MFN_WARN_FAIL_COND_V(!location, {}, kLog, "Load of a missing location refused");
  std::string name = location->primaryKey + " (" + location->type + ")";
  auto info = AssetTypes::Find(location->type);
  std::string failure;
  if (!info)
    failure = "No decoder registered for type '" + location->type + "' of '" + location->primaryKey + "'";
  else if (!AssetTypes::Converts(location->type, type))
    failure = "Wrong type: '" + location->primaryKey + "' is " + location->type + " (" + info->cppName +
              "), asked as " + Demangle(type);
  if (!failure.empty()) {
    AsyncOperationHandle h = FailedRequest(location, type, failure, name, report);
    Start(h.OperationPtr());
    return h;
  }
  // Shared by internal id: the first request fills the empty slot and submits the decode, later
  // ones only attach to it.
  auto& entry = S().entries[location->internalId];
  if (!entry) {
    entry = std::make_shared<AssetEntry>();
    entry->location = location;
    entry->type = std::move(*info);
    SubmitDecode(entry);
  }
  auto op = std::make_shared<AssetLoadOperation>(location, type);
  op->SetDebugName(name);
  op->m_report = report;
  // The entry and its count must be set before Start, because Execute treats a request without an
  // entry as failed and Destroy lowers the count.
  op->m_entry = entry;
  ++entry->requests;
  AsyncOperationHandle h(op);
  Start(op);
  return h;
}

void AssetLoader::Start(const std::shared_ptr<AssetOperation>& op) {
  Install();
  if (!op || op->m_started) return;
  // The flag keeps a second Start from executing the operation again. Tracking comes before
  // Execute so that Reset can find the operation even if it completes at once.
  op->m_started = true;
  Track(op);
  op->Execute();
}

void AssetLoader::RefuseEmptyKey() { kLog.Warning("Load with an empty key refused"); }

void AssetLoader::Release(const AsyncOperationHandle& handle) { handle.Release(); }

bool AssetLoader::WaitForCompletion(const AsyncOperationHandle& handle) {
  auto op = std::dynamic_pointer_cast<AssetLoadOperation>(handle.OperationPtr());
  if (!op || !handle.IsValid() || op->IsDone()) return handle.IsDone();
  // This reference keeps the entry valid below even when a callback inside FinishEntry releases
  // the last request.
  std::shared_ptr<AssetEntry> entry = op->m_entry;
  if (!entry) {
    op->Finish(nullptr, false, op->m_failure);  // the posted failure then finds it done
    return true;
  }
  if (entry->state == AssetEntry::State::Loading && entry->job)
    if (auto result = entry->job->WaitAndTake()) FinishEntry(entry, std::move(*result));
  // Covers a request on an entry that had already failed, whose own failure is still waiting in
  // the completion queue.
  if (!op->IsDone()) op->Finish(entry->asset, entry->state == AssetEntry::State::Loaded, entry->error);
  return op->IsDone();
}

// Failed entries are in neither this count nor the pending one: one loaded, one loading and one
// failed entry give 1 and 1.
int AssetLoader::LiveAssetCount() {
  int n = 0;
  for (auto& [id, e] : S().entries)
    if (e->state == AssetEntry::State::Loaded) ++n;
  return n;
}

int AssetLoader::PendingLoadCount() {
  int n = 0;
  for (auto& [id, e] : S().entries)
    if (e->state == AssetEntry::State::Loading) ++n;
  return n;
}

int AssetLoader::DecodeCount(const std::string& internalId) {
  auto it = S().decodeCounts.find(internalId);
  return it == S().decodeCounts.end() ? 0 : it->second;
}

}  // namespace Engine
