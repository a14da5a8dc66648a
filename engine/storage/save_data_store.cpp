/*
 * Checks and converts JSON text on its way to and from one shared SQLite key-value object. The
 * templates Save and Load in the header go through SaveJson and LoadJson, so the syntax check here
 * covers both ways of writing.
 */
#include "engine/storage/save_data_store.h"

#include "engine/core/log_tag.h"
#include "engine/storage/detail/key_value_database.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"SaveDataStore"};

namespace Engine {

static detail::KeyValueDatabase& Db() {
  static detail::KeyValueDatabase db("[SaveDataStore]", SaveDataStore::kFileName);
  return db;
}

bool SaveDataStore::SaveJson(const std::string& key, std::string_view json) {
  // accept reports bad syntax by its result instead of throwing. The bare text abc is refused,
  // while the same word in double quotes passes.
  MFN_ERR_FAIL_COND_V(!nlohmann::json::accept(json), false, kLog,
                      "Save '" + key + "' refused: the value is not JSON text");
  return Db().Put(key, std::string(json));
}

std::optional<std::string> SaveDataStore::LoadJson(const std::string& key) {
  auto value = Db().Get(key);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  // The digits are valid JSON themselves, so a stored integer 5 becomes "5" and Load can still
  // parse it.
  return std::to_string(std::get<int64_t>(*value));  // a number written by another tool
}

bool SaveDataStore::HasKey(const std::string& key) { return Db().Get(key).has_value(); }
bool SaveDataStore::Delete(const std::string& key) { return Db().Remove(key); }
bool SaveDataStore::DeleteAll() { return Db().RemoveAll(); }
void SaveDataStore::Close() { Db().Close(); }
std::string SaveDataStore::DatabasePath() { return Db().Path(); }

}  // namespace Engine
