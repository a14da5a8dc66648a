#include "engine/services/user_dirs.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/files.h"

namespace Engine::UserDirs {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Expands a leading "$HOME" or "${HOME}" at `at` of `s`; returns the characters used (0: none).
size_t ExpandHome(std::string_view s, size_t at, const std::string& home, std::string& out) {
  for (std::string_view name : {std::string_view("${HOME}"), std::string_view("$HOME")}) {
    if (s.compare(at, name.size(), name) != 0) continue;
    // "$HOMEDIR" names another variable.
    char next = at + name.size() < s.size() ? s[at + name.size()] : '\0';
    if (name == "$HOME" && (std::isalnum(static_cast<unsigned char>(next)) || next == '_')) return 0;
    out += home;
    return name.size();
  }
  return 0;
}

// One shell word from the start of `s`: quotes and backslashes removed, $HOME
// expanded, ending at unquoted white space or a comment. None when a quote is not closed.
std::optional<std::string> ShellWord(std::string_view s, const std::string& home) {
  std::string out;
  enum { Plain, Double, Single } mode = Plain;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (mode == Single) {
      if (c == '\'') mode = Plain; else out += c;
      ++i;
    } else if (c == '$') {
      size_t used = ExpandHome(s, i, home, out);
      if (!used) out += c;
      i += used ? used : 1;
    } else if (mode == Double) {
      // Inside double quotes a backslash escapes only $ ` " \ and a newline.
      if (c == '\\' && i + 1 < s.size() && std::string_view("$`\"\\").find(s[i + 1]) != std::string_view::npos) {
        out += s[i + 1];
        i += 2;
        continue;
      }
      if (c == '"') mode = Plain; else out += c;
      ++i;
    } else if (c == ' ' || c == '\t' || c == ';' || c == '#') {
      break;
    } else {
      if (c == '\\' && i + 1 < s.size()) out += s[++i];
      else if (c == '"') mode = Double;
      else if (c == '\'') mode = Single;
      else out += c;
      ++i;
    }
  }
  if (mode != Plain) return std::nullopt;
  return out;
}

// A folder that can hold the user's pictures: an absolute path that is not
// the root of the file system itself ("/", "//", "/.." ...).
bool Usable(const std::string& dir) {
  return !dir.empty() && dir.front() == '/' && std::filesystem::path(dir).lexically_normal() != "/";
}

// A user-dirs.dirs file is a few lines; a larger one is not read.
constexpr size_t kMaxFileBytes = 64 << 10;

}  // namespace

std::optional<std::string> Parse(std::string_view text, std::string_view key, const std::string& home) {
  std::optional<std::string> found;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::string_view l = line;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    // An assignment is the name, '=' and the value with no space between them.
    if (l.size() <= key.size() || l.compare(0, key.size(), key) != 0 || l[key.size()] != '=') continue;
    std::optional<std::string> value = ShellWord(l.substr(key.size() + 1), home);
    if (!value) continue;
    while (value->size() > 1 && value->back() == '/') value->pop_back();
    // Only $HOME/... and absolute paths are meaningful, and the root is no
    // pictures folder; anything else is left out.
    if (Usable(*value)) found = *value;
  }
  return found;
}

std::string PicturesDir() {
  const std::string home = Application::HomeFolder().value_or("");
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
  if (!config.empty())
    if (auto text = Files::ReadText(config + "/user-dirs.dirs", nullptr, kMaxFileBytes))
      if (auto dir = Parse(*text, "XDG_PICTURES_DIR", home)) return *dir;
  if (std::string env = Env("XDG_PICTURES_DIR"); Usable(env)) return env;
  return home.empty() ? "" : home + "/Pictures";
}

}  // namespace Engine::UserDirs
