/*
 * Turns a key and type into one load request per matching location, reporting failure as non-empty
 * text, and later gives those requests back.
 */
#include "engine/assets/asset_loader.h"

namespace Engine::detail {

std::string LoadAssetsBase::StartRequests(const std::string& key, std::type_index type) {
  auto locations = AssetLoader::Locate(key, type);
  if (locations.empty()) {
    std::string why = AssetLoader::Locate(key).empty() ? "Unknown key '" + key + "'"
                                                       : "No asset of the asked type under '" + key + "'";
    return why;
  }
  for (auto& loc : locations) m_requests.push_back(AssetLoader::LoadLocation(loc, type));
  return {};
}

void LoadAssetsBase::ReleaseRequests() {
  // The member is emptied before the first Release, so a repeated call finds nothing to release
  // twice.
  auto requests = std::move(m_requests);
  m_requests.clear();
  for (auto& r : requests)
    if (r.IsValid()) r.Release();
}

}  // namespace Engine::detail
