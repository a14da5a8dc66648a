#pragma once
// AssetKey: a reference to a loadable asset held in a component's settings,
// by GUID. Copies share one reference state (like a reference held by
// several owners), including the key's own load handle: the handle of the
// load the key started, valid while that asset is loaded or loading.
//
//   Engine::AssetKey m_music{"3f2a...c1"};   // or AssetKey::FromAddress("Music/Title")
//   if (m_music.RuntimeKeyIsValid()) auto h = m_music.LoadAssetAsync<AudioClip>();
//   m_music.ReleaseAsset();
#include <memory>
#include <string>

#include "engine/assets/asset_handle.h"

namespace Engine {

class AssetKey {
 public:
  // A missing key: not set, runtime key invalid.
  AssetKey() = default;
  explicit AssetKey(std::string guid);
  // The key of the first location with this address (none, logged, when unknown).
  static AssetKey FromAddress(const std::string& address);

  // Present at all (a default-constructed key is not).
  bool IsSet() const { return m_state != nullptr; }
  explicit operator bool() const { return IsSet(); }
  // The GUID; empty when not set.
  const std::string& AssetGUID() const;
  // The key the loader resolves: the GUID.
  std::string RuntimeKey() const { return AssetGUID(); }
  // The runtime key is a well-formed GUID.
  bool RuntimeKeyIsValid() const;
  // The key's own load handle is valid (its asset is loaded or being loaded).
  bool IsValid() const;
  AsyncOperationHandle OperationHandle() const;

  // Starts the key's own load as T. When the key already has a valid own
  // handle, logs a warning and returns that handle instead.
  template <class T>
  AssetHandle<T> LoadAssetAsync() const {
    return AssetHandle<T>(LoadUntyped(typeid(T)));
  }
  // Releases the key's own handle (nothing when it has none).
  void ReleaseAsset() const;

  bool operator==(const AssetKey& o) const { return AssetGUID() == o.AssetGUID(); }

 private:
  struct State {
    std::string guid;
    AsyncOperationHandle handle;
  };
  AsyncOperationHandle LoadUntyped(std::type_index type) const;
  std::shared_ptr<State> m_state;
};

}  // namespace Engine
