#pragma once
// One shared load: the asset of one location, decoded once and handed to
// every request for it. Owned by the loader's table while requests hold it;
// dropped (and its asset freed) when the last request is released.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/assets/resource_location.h"

namespace Engine {
class AssetLoadOperation;
}

namespace Engine::detail {

// A worker's answer for one shared load.
struct DecodeResult {
  ErasedDecoded decoded;
  std::string error;  // set when the file is missing or the decoder failed
};

// Where a worker leaves its answer: taken once, either by the completion
// step or by a main-thread wait that cannot let the frame go on without it.
class DecodeJob {
 public:
  void Put(DecodeResult result);
  // The answer if it is in and nobody took it yet.
  std::optional<DecodeResult> Take();
  // Blocks until the answer is in; none when it was taken already.
  std::optional<DecodeResult> WaitAndTake();

 private:
  std::mutex m_mutex;
  std::condition_variable m_ready;
  bool m_in = false;
  bool m_taken = false;
  DecodeResult m_result;
};

class AssetEntry {
 public:
  enum class State { Loading, Loaded, Failed };

  ResourceLocationPtr location;
  AssetTypeInfo type;
  State state = State::Loading;
  std::shared_ptr<void> asset;  // the registered type, type-erased
  std::string error;
  int requests = 0;             // live requests that share this load
  bool dropped = false;         // released by all; a late decode result is thrown away
  std::vector<std::weak_ptr<AssetLoadOperation>> waiting;
  std::shared_ptr<DecodeJob> job;  // the worker's answer while loading
};

}  // namespace Engine::detail
