#pragma once
// Resource locations and locators: where an asset lives and the keys that
// find it. One catalog (content/catalog.json) becomes one ResourceLocator.
//
// Every location is reachable by its address (its primary key), its GUID,
// any extra keys its catalog entry lists, and each of its labels. A key may
// lead to several locations (a label always may; a GUID may when two
// entries share it, e.g. a texture and a sprite of one image).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

struct ResourceLocation {
  std::string internalId;           // identifies the stored asset: "<file>#<type>"
  std::string primaryKey;           // the address
  std::string guid;                 // 32 lower-case hex digits
  std::string type;                 // catalog type name ("Texture", "Brush", ...)
  std::string file;                 // path relative to the catalog's content root
  std::vector<std::string> keys;    // extra keys besides address, GUID and labels
  std::vector<std::string> labels;
  std::string contentRoot;          // folder `file` is relative to
};
using ResourceLocationPtr = std::shared_ptr<const ResourceLocation>;

// True for a GUID in text form: 32 hex digits, or 8-4-4-4-12 with dashes,
// optionally in braces.
bool IsGuidText(std::string_view text);

class ResourceLocator {
 public:
  explicit ResourceLocator(std::string locatorId) : m_id(std::move(locatorId)) {}

  const std::string& LocatorId() const { return m_id; }
  // Adds a location and indexes it under its address, GUID, keys and labels.
  void Add(ResourceLocation location);
  // Every key, each once, in the order first met (per location: address,
  // GUID, extra keys, labels).
  const std::vector<std::string>& Keys() const { return m_keys; }
  const std::vector<ResourceLocationPtr>& Locations() const { return m_locations; }
  // Locations under `key`, in catalog order, optionally only those whose
  // type hands out as `type`. False (and `out` empty) when there are none.
  bool Locate(const std::string& key, std::optional<std::type_index> type,
              std::vector<ResourceLocationPtr>& out) const;

 private:
  std::string m_id;
  std::vector<std::string> m_keys;
  std::vector<ResourceLocationPtr> m_locations;
  std::unordered_map<std::string, std::vector<ResourceLocationPtr>> m_byKey;
};

// Reads a catalog file into a locator; none (with one log line naming the
// file and the problem) when it is missing or broken. Entries that are
// broken on their own are logged and skipped. File paths that would leave
// the content root are refused.
std::shared_ptr<ResourceLocator> ReadCatalog(const std::string& catalogPath, const std::string& contentRoot);
// The same for a catalog's text; `catalogPath` names it in log lines.
std::shared_ptr<ResourceLocator> ParseCatalog(std::string_view text, const std::string& catalogPath,
                                              const std::string& contentRoot);

}  // namespace Engine
