#pragma once
// PreferencesStore: the player's settings, integers by key, in
// "preferences.sqlite" in the persistent data folder. Same connection and
// recovery rules as the save-data store. Main thread only.
#include <string>

namespace Engine {

class PreferencesStore {
 public:
  static constexpr const char* kFileName = "preferences.sqlite";

  // The integer under `key`, or `defaultValue` when absent (or not an integer, logged).
  static int GetInt(const std::string& key, int defaultValue = 0);
  static bool SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static bool DeleteKey(const std::string& key);
  static bool DeleteAll();

  static void Close();
  static std::string DatabasePath();
};

}  // namespace Engine
