/*
 * Keeps integers by key in an SQLite file through one function-local database object that every
 * call here shares. That object is built on the first call, and a range check guards the way from
 * its 64-bit values back to int.
 */
#include "engine/storage/preferences_store.h"

#include <limits>

#include "engine/core/log_tag.h"
#include "engine/storage/detail/key_value_database.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PreferencesStore"};

namespace Engine {

static detail::KeyValueDatabase& Db() {
  static detail::KeyValueDatabase db("[PreferencesStore]", PreferencesStore::kFileName);
  return db;
}

int PreferencesStore::GetInt(const std::string& key, int defaultValue) {
  auto value = Db().Get(key);
  if (!value) return defaultValue;
  const auto* number = std::get_if<int64_t>(&*value);
  // Text values and numbers outside int both give the default: a stored 3000000000 is logged, not
  // truncated. HasKey still answers true for such a key.
  MFN_ERR_FAIL_COND_V(!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max(),
                      defaultValue, kLog, "Value under '" + key + "' is not an integer");
  return static_cast<int>(*number);
}

bool PreferencesStore::SetInt(const std::string& key, int value) { return Db().Put(key, int64_t{value}); }
bool PreferencesStore::HasKey(const std::string& key) { return Db().Get(key).has_value(); }
bool PreferencesStore::DeleteKey(const std::string& key) { return Db().Remove(key); }
bool PreferencesStore::DeleteAll() { return Db().RemoveAll(); }
void PreferencesStore::Close() { Db().Close(); }
std::string PreferencesStore::DatabasePath() { return Db().Path(); }

}  // namespace Engine
