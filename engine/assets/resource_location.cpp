/*
 * Turns catalog JSON into a lookup from keys to asset locations. ReadCatalog fetches the text and
 * ParseCatalog checks the document's outer shape, then ReadEntry validates one entry at a time and
 * Add indexes those that pass. A broken document yields no locator, while a broken entry costs
 * only itself. Locate then answers from the index, optionally filtered by type.
 */
#include "engine/assets/resource_location.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/asset_types.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AssetLoader"};

namespace Engine {

bool IsGuidText(std::string_view text) {
  // 38 characters are the dashed form plus two braces. The inner 36 must still pass the dash check
  // below, so 32 bare digits in braces (34 characters) are refused.
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return false;
    text = text.substr(1, 36);
  }
  // The cast matters: isxdigit is undefined for negative values, which a plain char above 0x7F can
  // be.
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  if (text.size() == 32) {
    for (char c : text)
      if (!hex(c)) return false;
    return true;
  }
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Groups of 8-4-4-4-12 digits put the dashes at 8, 8+1+4 = 13, 18 and 23.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !hex(text[i])) return false;
  }
  return true;
}

void ResourceLocator::Add(ResourceLocation location) {
  auto loc = std::make_shared<const ResourceLocation>(std::move(location));
  m_locations.push_back(loc);
  // One location's keys are all indexed before the next location is added, so a repeat can only be
  // the last element of a key's list.
  auto index = [&](const std::string& key) {
    if (key.empty()) return;
    auto& list = m_byKey[key];
    // Must run before the push below: an empty list marks a key met for the first time, which
    // keeps m_keys free of duplicates.
    if (list.empty()) m_keys.push_back(key);
    // A location listed twice under one key (its GUID repeated as an extra key) counts once.
    if (list.empty() || list.back() != loc) list.push_back(loc);
  };
  index(loc->primaryKey);
  index(loc->guid);
  for (auto& k : loc->keys) index(k);
  for (auto& l : loc->labels) index(l);
}

bool ResourceLocator::Locate(const std::string& key, std::optional<std::type_index> type,
                             std::vector<ResourceLocationPtr>& out) const {
  out.clear();
  auto it = m_byKey.find(key);
  if (it == m_byKey.end()) return false;
  // With a type given, a known key can still end in false when none of its locations convert to
  // it.
  for (auto& loc : it->second)
    if (!type || AssetTypes::Converts(loc->type, *type)) out.push_back(loc);
  return !out.empty();
}

namespace {

// One catalog entry; false (with the reason) when it cannot be used.
bool ReadEntry(const nlohmann::json& j, const std::string& root, ResourceLocation& out, std::string& why) {
  // The comma operator stores the reason and then returns false; the later checks use the same
  // form.
  if (!j.is_object()) return why = "entry is not an object", false;
  static const std::set<std::string> known = {"address", "guid", "type", "file", "labels", "keys"};
  for (auto& [name, value] : j.items())
    if (!known.count(name)) kLog.Warning("Unknown field '" + name + "' in catalog entry ignored");
  // Missing, non-string and empty values all fail alike, so a required field is never left blank.
  auto text = [&](const char* field, std::string& dst) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return false;
    dst = it->get<std::string>();
    return true;
  };
  // An absent list is fine and leaves dst as it was, but a single element that is not a string
  // refuses the entire entry.
  auto list = [&](const char* field, std::vector<std::string>& dst) {
    auto it = j.find(field);
    if (it == j.end()) return true;
    if (!it->is_array()) return false;
    for (auto& v : *it) {
      if (!v.is_string()) return false;
      dst.push_back(v.get<std::string>());
    }
    return true;
  };
  // Read first because the later failure reasons quote the address.
  if (!text("address", out.primaryKey)) return why = "missing address", false;
  if (!text("guid", out.guid) || !IsGuidText(out.guid)) return why = "'" + out.primaryKey + "' has no valid guid", false;
  if (!text("type", out.type)) return why = "'" + out.primaryKey + "' has no type", false;
  if (!text("file", out.file)) return why = "'" + out.primaryKey + "' has no file", false;
  if (!Files::JoinInside(root, out.file))
    return why = "'" + out.primaryKey + "' names a file outside the content folder: " + out.file, false;
  if (!list("labels", out.labels) || !list("keys", out.keys))
    return why = "'" + out.primaryKey + "' has labels or keys that are not a list of texts", false;
  // For example, file "a.png" with type "Texture" gives "a.png#Texture", so entries of different
  // types on one file get different ids.
  out.internalId = out.file + "#" + out.type;
  out.contentRoot = root;
  return true;
}

}  // namespace

std::shared_ptr<ResourceLocator> ReadCatalog(const std::string& catalogPath, const std::string& contentRoot) {
  std::string why;
  auto text = Files::ReadText(catalogPath, &why);
  MFN_ERR_FAIL_COND_V(!text, nullptr, kLog, "Cannot read catalog " + catalogPath + ": " + why);
  return ParseCatalog(*text, catalogPath, contentRoot);
}

std::shared_ptr<ResourceLocator> ParseCatalog(std::string_view text, const std::string& catalogPath,
                                              const std::string& contentRoot) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    kLog.Error("Catalog " + catalogPath + " is not valid JSON: " + e.what());
    return nullptr;
  }
  // The order of the tests matters: doc["assets"] is reached only once doc is known to be an
  // object with that key.
  MFN_ERR_FAIL_COND_V(!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array(), nullptr, kLog,
                      "Catalog " + catalogPath + " has no list of assets");
  auto locator = std::make_shared<ResourceLocator>(catalogPath);
  int index = 0;
  for (auto& entry : doc["assets"]) {
    ResourceLocation loc;
    std::string why;
    if (ReadEntry(entry, contentRoot, loc, why))
      locator->Add(std::move(loc));
    else
      kLog.Error("Catalog " + catalogPath + " entry " + std::to_string(index) + " skipped: " + why);
    // Skipped entries count too, so the logged number is the zero-based position in the catalog's
    // array.
    ++index;
  }
  return locator;
}

}  // namespace Engine
