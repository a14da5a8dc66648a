/*
 * Reads the user's settings from configuration files and checks each value before it is stored.
 * LoadSettingsFiles takes the files in order, ParseSettingsText splits each into lines, and
 * SetSetting checks one key and value and fills the matching field. Fields stay unset until
 * something sets them, which lets Override lay one source over another without losing what the
 * later one leaves out. A bad line or file is logged and skipped while the rest still counts. The
 * settings in force live in one object for the whole process, replaced through SetActive.
 */
#include "engine/app/user_settings.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Settings"};

namespace Engine {

namespace {

constexpr const char* kFileName = "marrowfen.conf";
// Applies to each side by itself: 16384x16384 is accepted, 16385x1 is not.
constexpr int kMaxSide = 16384;
// Longer lines are refused without being looked at: a settings line is short.
constexpr size_t kMaxLine = 4096;
// A settings file is a few lines; a larger file is refused before it is read.
constexpr uintmax_t kMaxFileBytes = 64 * 1024;

// Dropping '\r' lets files with Windows line ends work, as the text is split at '\n' only. The
// result points into the given text, which must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// 'value', built by appending: GCC 12's -O3 takes "'" + std::string(...) for
// an overlapping copy (-Werror=restrict), a false alarm that fails the build.
std::string Quoted(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  out += '\'';
  out += value;
  out += '\'';
  return out;
}

// Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 letters,
// stay as they are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Every switch takes all of these words in any case, so "On" suits kiosk as well as music.
// Anything else, an empty value included, gives none.
std::optional<bool> ParseSwitch(std::string_view value) {
  const std::string v = Lower(value);
  if (v == "yes" || v == "on" || v == "true" || v == "1") return true;
  if (v == "no" || v == "off" || v == "false" || v == "0") return false;
  return std::nullopt;
}

// ll or lll, then an optional _CC country: de, fr_CA, pt_BR.
bool IsLanguageCode(std::string_view v) {
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  size_t n = 0;
  while (n < v.size() && lower(v[n])) ++n;
  if (n < 2 || n > 3) return false;
  if (n == v.size()) return true;
  // The length is compared first, which keeps the three indexes inside the text. For pt_BR n is 2
  // and the size 5, so '_' is looked for at 2 and capitals at 3 and 4.
  return v.size() == n + 3 && v[n] == '_' && upper(v[n + 1]) && upper(v[n + 2]);
}

// Gives an absolute folder without trailing slashes, or none. Slashes are stripped before the test
// for the root, so "//" is refused too. Whether the folder exists is not checked.
std::optional<std::string> ParseFolder(std::string_view value, const std::string& home) {
  std::string folder(value);
  if (folder == "~" || folder.rfind("~/", 0) == 0) {
    if (home.empty()) return std::nullopt;
    // Only the '~' is replaced: with the home /home/me, "~/Pictures" becomes /home/me/Pictures. A
    // form like "~other" does not get here and is refused below for lacking a leading slash.
    folder = home + folder.substr(1);
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The root itself is no place for an album, nor a path relative to wherever the game starts.
  if (folder.empty() || folder.front() != '/' || folder == "/") return std::nullopt;
  return folder;
}

}  // namespace

void UserSettings::Override(const UserSettings& over) {
  // Tests whether a value is present, not what it is: a switch set to off is present and so
  // replaces an earlier on.
  auto take = [](auto& mine, const auto& theirs) {
    if (theirs) mine = theirs;
  };
  take(fullscreen, over.fullscreen);
  // Width and height are taken as a pair, so a size is never mixed from two sources.
  if (over.width && over.height) {
    width = over.width;
    height = over.height;
  }
  take(pictures, over.pictures);
  take(music, over.music);
  take(voice, over.voice);
  take(effects, over.effects);
  take(language, over.language);
  take(kiosk, over.kiosk);
}

namespace {
// Made on first use, so it exists even for code that asks for it before main starts.
UserSettings& ActiveSettings() {
  static UserSettings active;
  return active;
}
}  // namespace

// Refers to the one shared object, so a reference kept by a caller shows the new values after
// SetActive.
const UserSettings& UserSettings::Active() { return ActiveSettings(); }
// Replaces everything, including fields that are unset in the new settings; merge with Override
// beforehand to keep older values.
void UserSettings::SetActive(UserSettings settings) { ActiveSettings() = std::move(settings); }

bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto number = [](std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole part must be a number: "1024 x 768" fails on the space and "1024x768x2" on the
    // second x. from_chars accepts a minus sign, hence the test for more than 0, and reports an
    // overflow through `ec`.
    return ec == std::errc() && end == s.data() + s.size() && out > 0 && out <= kMaxSide;
  };
  // Parsed into locals so that the caller's width and height stay untouched when either half is
  // bad.
  int w = 0, h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

// Must name the same keys as SetSetting; a new setting belongs in both. The match is exact, so the
// key has to be in lower case.
bool IsSettingKey(std::string_view key) {
  for (const char* known : {"fullscreen", "size", "pictures", "music", "voice", "effects", "language", "kiosk"})
    if (key == known) return true;
  return false;
}

// Music, voice and effects take the same words in SetSetting but do not count as switches here.
bool IsSwitchSetting(std::string_view key) { return key == "fullscreen" || key == "kiosk"; }

// Expects a lower-case key and a trimmed value, as ParseSettingsText prepares them. Unless the
// result is Set, `s` is unchanged and `problem` gives the reason without the key or the line,
// which the caller adds.
SettingStatus SetSetting(UserSettings& s, std::string_view key, std::string_view value, const std::string& home,
                         std::string& problem) {
  auto setSwitch = [&](std::optional<bool>& field, const char* takes) {
    if (auto on = ParseSwitch(value)) {
      field = on;
      return SettingStatus::Set;
    }
    problem = Quoted(value) + " is not " + takes;
    return SettingStatus::BadValue;
  };
  if (key == "fullscreen") return setSwitch(s.fullscreen, "yes or no");
  if (key == "kiosk") return setSwitch(s.kiosk, "yes or no");
  if (key == "music") return setSwitch(s.music, "on or off");
  if (key == "voice") return setSwitch(s.voice, "on or off");
  if (key == "effects") return setSwitch(s.effects, "on or off");
  if (key == "size") {
    int w = 0, h = 0;
    if (!ParseSize(value, w, h)) {
      problem = Quoted(value) + " is not a size like 1024x768";
      return SettingStatus::BadValue;
    }
    s.width = w;
    s.height = h;
    return SettingStatus::Set;
  }
  if (key == "pictures") {
    auto folder = ParseFolder(value, home);
    if (!folder) {
      problem = Quoted(value) + " is not an absolute folder (nor ~/...) other than /";
      return SettingStatus::BadValue;
    }
    s.pictures = *folder;
    return SettingStatus::Set;
  }
  if (key == "language") {
    if (!IsLanguageCode(value)) {
      problem = Quoted(value) + " is not a language code like de or pt_BR";
      return SettingStatus::BadValue;
    }
    s.language = std::string(value);
    return SettingStatus::Set;
  }
  problem = "unknown key";
  return SettingStatus::UnknownKey;
}

// Collects the good lines and the problems side by side. When a key is repeated, the last valid
// line wins.
SettingsText ParseSettingsText(std::string_view text, const std::string& file, const std::string& home) {
  SettingsText out;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    // Counted before any line is skipped, so blank lines, comments and refused lines keep the
    // numbers in step with an editor.
    ++number;
    const std::string where = file + ":" + std::to_string(number) + ": ";
    if (raw.size() > kMaxLine) {
      out.problems.push_back(where + "line longer than " + std::to_string(kMaxLine) + " characters");
      continue;
    }
    const std::string_view line = Trim(raw);
    // '#' starts a comment only at the beginning of a line: "music = off # night" has the value
    // "off # night" and is refused.
    if (line.empty() || line.front() == '#') continue;
    // Splits at the first '=', so a folder name may contain further ones.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      out.problems.push_back(where + std::string(line) + ": not a key = value line");
      continue;
    }
    // Only the key is lowered; folders and language codes depend on their case.
    const std::string key = Lower(Trim(line.substr(0, eq)));
    std::string problem;
    if (SetSetting(out.settings, key, Trim(line.substr(eq + 1)), home, problem) != SettingStatus::Set)
      out.problems.push_back(where + key + ": " + problem);
  }
  return out;
}

std::vector<std::string> DefaultSettingsFiles() {
  std::vector<std::string> files;
  // The system's file is in the etc folder of the prefix the program runs
  // from: /usr/local/etc for /usr/local/bin, /etc for the package's /usr/games.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string prefix = ec ? "/usr" : exe.parent_path().parent_path().lexically_normal().string();
  // Dropping the prefix "/" avoids a path starting with "//etc". If the link cannot be read,
  // "/usr" is assumed, which leads to /etc as well.
  files.push_back((prefix == "/usr" || prefix == "/" ? std::string() : prefix) + "/etc/" + kFileName);
  // The base directory rules ignore a relative $XDG_CONFIG_HOME.
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    config = xdg;
  else if (auto home = Application::HomeFolder())
    config = *home + "/.config";
  // Comes after the system's file, so the user's values win when the list is loaded in order.
  // Without a known configuration folder the system's file is the only entry.
  if (!config.empty()) files.push_back(config + "/marrowfen/" + kFileName);
  return files;
}

UserSettings LoadSettingsFiles(const std::vector<std::string>& files) {
  UserSettings settings;
  const std::string home = Application::HomeFolder().value_or("");
  for (const std::string& file : files) {
    // Having no settings file is normal and is not logged.
    if (!Files::Exists(file)) continue;
    std::error_code ec;
    // If the size cannot be found, the read below is still tried and reports its own error.
    if (const uintmax_t bytes = std::filesystem::file_size(file, ec); !ec && bytes > kMaxFileBytes) {
      kLog.Warning("Cannot read " + file + ": " + std::to_string(bytes) + " bytes, more than a settings file holds");
      continue;
    }
    std::string error;
    auto text = Files::ReadText(file, &error);
    if (!text) {
      kLog.Warning("Cannot read " + file + ": " + error);
      continue;
    }
    SettingsText parsed = ParseSettingsText(*text, file, home);
    for (const std::string& problem : parsed.problems) kLog.Warning(problem + " (line skipped)");
    // Later files win field by field: 800x600 with music off, followed by a file that only turns
    // music on, gives 800x600 with music on.
    settings.Override(parsed.settings);
    kLog.Info("Read " + file);
  }
  return settings;
}

}  // namespace Engine
