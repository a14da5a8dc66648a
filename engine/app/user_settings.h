#pragma once
// What a grown-up sets for the game: a settings file of `key = value` lines,
// system-wide (<prefix>/etc/marrowfen.conf, /etc/marrowfen.conf for the
// package) and per user ($XDG_CONFIG_HOME/marrowfen/marrowfen.conf), each key
// also a command-line option. The user's file overrides the system's, the
// options override both; a setting none of them gives is left to what the
// game remembers (the last F11, the grown-ups area's switches).
//
//   fullscreen = yes | no        start fullscreen or in a window
//   size       = WxH             the window's size in points
//   pictures   = DIR             the pictures folder (absolute, or ~/...)
//   music, voice, effects = on | off
//   language   = CODE            ll or ll_CC, e.g. de or pt_BR
//   kiosk      = yes | no        closing the window asks the parent gate
//
// Lines starting with '#' and blank lines are skipped. An unknown key or a
// bad value costs one log line naming the file, the line and the key; the
// rest of the file is still read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct UserSettings {
  std::optional<bool> fullscreen;
  std::optional<int> width, height;  // window size in points, 1..16384
  std::optional<std::string> pictures;
  std::optional<bool> music, voice, effects;
  std::optional<std::string> language;
  std::optional<bool> kiosk;

  // Takes every setting that `over` gives.
  void Override(const UserSettings& over);

  // The settings every run uses (set by the program at start-up).
  static const UserSettings& Active();
  static void SetActive(UserSettings settings);
};

enum class SettingStatus { Set, UnknownKey, BadValue };

// Sets `key` from the text `value`; on a bad value `problem` says what the
// key takes. `home` expands a leading "~/" of a folder.
SettingStatus SetSetting(UserSettings& settings, std::string_view key, std::string_view value, const std::string& home,
                         std::string& problem);
// Whether `key` is one of the settings above.
bool IsSettingKey(std::string_view key);
// Whether `key` is a setting that stands alone as an option (--fullscreen, --kiosk).
bool IsSwitchSetting(std::string_view key);

// "1024x768" as a size inside 1..16384 on both sides.
bool ParseSize(std::string_view text, int& width, int& height);

struct SettingsText {
  UserSettings settings;
  // One line for each refused line: "<file>:<line>: <key>: <problem>".
  std::vector<std::string> problems;
};
SettingsText ParseSettingsText(std::string_view text, const std::string& file, const std::string& home);

// The files a windowed run reads, lowest first: the system's, then the user's.
std::vector<std::string> DefaultSettingsFiles();
// Reads `files` in order, each overriding the ones before; a missing file is
// skipped, an unreadable one and every refused line are logged.
UserSettings LoadSettingsFiles(const std::vector<std::string>& files);

}  // namespace Engine
