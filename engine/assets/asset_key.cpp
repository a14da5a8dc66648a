/*
 * Binds a GUID to at most one load at a time. The state is shared between copies of a key, so a
 * load or release through one copy shows in the others.
 */
#include "engine/assets/asset_key.h"

#include "engine/assets/asset_loader.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AssetKey"};

namespace Engine {

AssetKey::AssetKey(std::string guid) : m_state(std::make_shared<State>()) { m_state->guid = std::move(guid); }

AssetKey AssetKey::FromAddress(const std::string& address) {
  auto found = AssetLoader::Locate(address);
  // Locate also matches GUIDs, extra keys and labels, so a hit counts only when its primary key
  // equals the address.
  for (auto& loc : found)
    if (loc->primaryKey == address) return AssetKey(loc->guid);
  kLog.Warning("No asset at address '" + address + "'");
  return {};
}

const std::string& AssetKey::AssetGUID() const {
  static const std::string empty;
  return m_state ? m_state->guid : empty;
}

bool AssetKey::RuntimeKeyIsValid() const { return m_state && IsGuidText(m_state->guid); }

bool AssetKey::IsValid() const { return m_state && m_state->handle.IsValid(); }

AsyncOperationHandle AssetKey::OperationHandle() const { return m_state ? m_state->handle : AsyncOperationHandle(); }

AsyncOperationHandle AssetKey::LoadUntyped(std::type_index type) const {
  MFN_WARN_FAIL_COND_V(!RuntimeKeyIsValid(), {}, kLog, "Load refused: '" + AssetGUID() + "' is not a valid key");
  MFN_WARN_FAIL_COND_V(m_state->handle.IsValid(), m_state->handle, kLog,
                       m_state->guid + " is already loaded or loading; its own handle is returned");
  m_state->handle = AssetLoader::LoadByKey(m_state->guid, type);
  return m_state->handle;
}

void AssetKey::ReleaseAsset() const {
  if (!m_state || !m_state->handle.IsValid()) return;
  // The shared handle is cleared before the release, so anything that runs inside Release already
  // sees a key without a load and can start a new one.
  auto handle = m_state->handle;
  m_state->handle = {};
  handle.Release();
}

}  // namespace Engine
