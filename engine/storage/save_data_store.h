#pragma once
// SaveDataStore: the game's save data, values stored as JSON text under text
// keys in "savedata.sqlite" in the persistent data folder. One connection,
// opened on first use and again when the data folder changes; each write is
// one transaction, so a crash never leaves a half-written value. A damaged
// file is moved aside and a fresh one started. Main thread only.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log_tag.h"
#include "engine/core/type_name.h"

namespace Engine {

class SaveDataStore {
 public:
  static constexpr const char* kFileName = "savedata.sqlite";
  static constexpr LogTag kSaveDataStoreLog{"SaveDataStore"};

  // Stores `value` (anything nlohmann-json converts) under `key`, replacing what was there.
  template <class T>
  static bool Save(const std::string& key, const T& value) {
    return SaveJson(key, nlohmann::json(value).dump());
  }
  // The value under `key`, or `defaultValue` when absent or not convertible (logged).
  template <class T>
  static T Load(const std::string& key, const T& defaultValue) {
    std::optional<std::string> text = LoadJson(key);
    if (!text) return defaultValue;
    try {
      return nlohmann::json::parse(*text).get<T>();
    } catch (const nlohmann::json::exception& e) {
      kSaveDataStoreLog.Error("Value under '" + key + "' is not a " + TypeName<T>() + ": " + e.what());
      return defaultValue;
    }
  }

  // The JSON text itself. SaveJson refuses text that is not JSON.
  static bool SaveJson(const std::string& key, std::string_view json);
  static std::optional<std::string> LoadJson(const std::string& key);
  static bool HasKey(const std::string& key);
  // Removes the key; an absent key is not an error.
  static bool Delete(const std::string& key);
  static bool DeleteAll();

  // Closes the connection (the next call reopens it) and names its file.
  static void Close();
  static std::string DatabasePath();
};

}  // namespace Engine
