/*
 * Keeps one table from type name to type record behind a single mutex, so lookups and
 * registrations may come from different threads. Lookups hand out copies or plain answers rather
 * than references into the table. Converts and Cast match by the same rules: the registered type
 * itself, a listed base, or void for whatever is registered.
 */
#include "engine/assets/asset_types.h"

#include <unordered_map>

#include "engine/assets/detail/builtin_types.h"
#include "engine/core/files.h"

namespace Engine {
namespace {
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, detail::AssetTypeInfo> types;
};
// Never destroyed: workers may still decode while statics are torn down at exit.
Registry& R() {
  static auto* r = new Registry();
  return *r;
}
}  // namespace

std::optional<std::vector<uint8_t>> AssetSource::ReadContent(std::string_view relativePath) const {
  auto path = Files::JoinInside(contentRoot, relativePath);
  if (!path) return std::nullopt;
  return Files::ReadBytes(*path);
}

void AssetTypes::Add(detail::AssetTypeInfo info) {
  std::lock_guard lock(R().mutex);
  std::string name = info.name;
  // An existing entry is overwritten whole, so the decoder and bases of an earlier registration do
  // not linger.
  R().types[name] = std::move(info);
}

bool AssetTypes::IsRegistered(const std::string& typeName) {
  std::lock_guard lock(R().mutex);
  return R().types.count(typeName) > 0;
}

void AssetTypes::Unregister(const std::string& typeName) {
  std::lock_guard lock(R().mutex);
  R().types.erase(typeName);
}

std::optional<detail::AssetTypeInfo> AssetTypes::Find(const std::string& typeName) {
  std::lock_guard lock(R().mutex);
  auto it = R().types.find(typeName);
  if (it == R().types.end()) return std::nullopt;
  // Copied under the lock, so the caller can go on using the record after the name is replaced or
  // unregistered.
  return it->second;
}

bool AssetTypes::Converts(const std::string& typeName, std::type_index wanted) {
  std::lock_guard lock(R().mutex);
  auto it = R().types.find(typeName);
  if (it == R().types.end()) return false;
  if (wanted == std::type_index(typeid(void)) || wanted == it->second.type) return true;
  for (auto& [base, cast] : it->second.bases)
    if (base == wanted) return true;
  return false;
}

std::shared_ptr<void> AssetTypes::Cast(const std::shared_ptr<void>& asset, const std::string& typeName,
                                       std::type_index wanted) {
  if (!asset) return nullptr;
  std::lock_guard lock(R().mutex);
  auto it = R().types.find(typeName);
  if (it == R().types.end()) return nullptr;
  if (wanted == std::type_index(typeid(void)) || wanted == it->second.type) return asset;
  // A base can sit at another address than the object, so the cast goes through the registered
  // type. It never calls the registry, so running it under this non-recursive mutex cannot
  // deadlock.
  for (auto& [base, cast] : it->second.bases)
    if (base == wanted) return cast(asset);
  return nullptr;
}

void AssetTypes::RegisterBuiltins() { detail::RegisterBuiltinTypes(); }

}  // namespace Engine
