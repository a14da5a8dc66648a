#pragma once
// One shared load: the asset of one location, decoded once and handed to
// every request for it. Owned by the loader's table while requests hold it;
// dropped (and its asset freed) when the last request is released.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/assets/resource_location.h"

namespace Engine {
class AssetLoadOperation;
}

namespace Engine::detail {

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
};

// A worker's answer for one shared load.
struct DecodeResult {
  ErasedDecoded decoded;
  std::string error;  // set when the file is missing or the decoder failed
};

}  // namespace Engine::detail
