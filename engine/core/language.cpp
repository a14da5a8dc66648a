#include "engine/core/language.h"

#include <libintl.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/log_tag.h"
#include "engine/core/message_catalogue.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Language"};

namespace fs = std::filesystem;

namespace Engine {

namespace {

// gettext picks the catalogue by the LANGUAGE variable, which glibc honours
// whenever the messages locale is not plain "C". Only the C locales are sure
// to exist on a machine, so the messages locale is C.UTF-8 and the language
// is chosen through LANGUAGE alone: no locale of the language need be
// installed, and numbers, dates and character classes stay as they were.
struct State {
  std::mutex mutex;
  std::string folder;
  std::vector<std::string> available{Language::kEnglish};
  std::map<std::string, std::string> names;  // code -> the language's name in itself
  std::string chosen;                        // "" = the system's
  std::string current = Language::kEnglish;
  std::atomic<uint32_t> revision{0};
  // The system's LANGUAGE as the process found it: the variable itself is
  // ours from the first Init on.
  bool systemRead = false;
  std::optional<std::string> systemLanguage;
#ifdef __EMSCRIPTEN__
  // The browser build's C library cannot load a catalogue (its gettext maps
  // files, which its file system does not do): the messages come from here.
  std::mutex catalogueMutex;
  MessageCatalogue catalogue;
#endif
};
State& S() {
  static State s;
  return s;
}

// "de_DE.UTF-8@euro" -> {"de_DE", "de"}.
std::vector<std::string> Forms(std::string entry) {
  entry = entry.substr(0, entry.find_first_of(".@"));
  std::vector<std::string> forms;
  if (entry.empty()) return forms;
  forms.push_back(entry);
  if (size_t cut = entry.find('_'); cut != std::string::npos) forms.push_back(entry.substr(0, cut));
  return forms;
}

// Puts `code`'s catalogue in use ("en": none, the messages themselves). On
// the desktop gettext reads it: a change of LANGUAGE is seen once the
// catalogue generation moves on, which textdomain() does.
void UseCatalogue(State& s, const std::string& code) {
#ifdef __EMSCRIPTEN__
  std::lock_guard lock(s.catalogueMutex);
  if (code == Language::kEnglish || s.folder.empty())
    s.catalogue.Clear();
  else
    s.catalogue.Load(s.folder + "/" + code + "/LC_MESSAGES/" + Language::kDomain + ".mo");
#else
  (void)s;
  ::setenv("LANGUAGE", code.c_str(), 1);
  ::textdomain(Language::kDomain);
#endif
}

// The translation of `key` in the catalogue in use, if it has one.
std::optional<std::string> Translation(const char* key) {
#ifdef __EMSCRIPTEN__
  State& s = S();
  std::lock_guard lock(s.catalogueMutex);
  const char* found = s.catalogue.Find(key);
  if (!found) return std::nullopt;
#else
  // gettext hands back the key itself when it has no translation.
  const char* found = ::dgettext(Language::kDomain, key);
  if (found == key) return std::nullopt;
#endif
  return std::string(found);
}

void Apply(State& s) {
  const auto getenv = [&s](const char* name) -> const char* {
    if (std::strcmp(name, "LANGUAGE") != 0) return std::getenv(name);
    return s.systemLanguage ? s.systemLanguage->c_str() : nullptr;
  };
  std::string next = s.chosen.empty() ? Language::FromEnvironment(getenv, s.available) : s.chosen;
  if (next == s.current && s.revision > 0) return;
  s.current = next;
  UseCatalogue(s, next);
  ++s.revision;
}

}  // namespace

std::vector<std::string> Language::FolderCandidates(const std::string& contentFolder, const std::string& executableDir,
                                                    const std::string& executableToData) {
  std::vector<std::string> out;
  auto add = [&out](const fs::path& p) {
    std::string s = p.lexically_normal().string();
    if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  };
  if (!contentFolder.empty()) {
    fs::path content = fs::path(contentFolder).lexically_normal();
    if (content.filename().empty()) content = content.parent_path();  // "content/"
    add(content.parent_path() / "locale");
  }
  if (!executableDir.empty())
    add((fs::path(executableDir) / executableToData).lexically_normal().parent_path() / "locale");
  return out;
}

void Language::Init(const std::vector<std::string>& folders) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // The C locale ignores LANGUAGE, C.UTF-8 does not (see State).
  if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) kLog.Warning("No C.UTF-8 locale: messages may stay in English");
  if (!s.systemRead) {
    if (const char* v = std::getenv("LANGUAGE")) s.systemLanguage = v;
    s.systemRead = true;
  }
  s.folder.clear();
  s.available = {kEnglish};
  s.names.clear();
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (fs::is_regular_file(it->path() / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec))
        found.push_back(it->path().filename().string());
    if (found.empty()) continue;
    std::sort(found.begin(), found.end());
    s.folder = folder;
    for (const std::string& code : found)
      if (code != kEnglish) s.available.push_back(code);
    break;
  }
  if (s.folder.empty() && !folders.empty()) {
    std::string where;
    for (const std::string& f : folders) where += (where.empty() ? "" : ", ") + f;
    kLog.Warning("No message catalogues in " + (where.empty() ? std::string("no folder") : where) +
                 ": every word shows in English");
  }
  ::bindtextdomain(kDomain, s.folder.empty() ? "/nonexistent" : s.folder.c_str());
  ::bind_textdomain_codeset(kDomain, "UTF-8");
  // Each language's own name, read from its catalogue while it is in use.
  for (const std::string& code : s.available) {
    UseCatalogue(s, code);
    // TRANSLATORS: the name of this catalogue's language in itself ("Cymraeg").
    s.names[code] = TrIn("language name", "English");
  }
  if (std::find(s.available.begin(), s.available.end(), s.chosen) == s.available.end()) s.chosen.clear();
  s.revision = 0;
  Apply(s);
  std::string list;
  for (const std::string& code : s.available) list += (list.empty() ? "" : " ") + code;
  if (!folders.empty())
    kLog.Info("Languages " + list + (s.folder.empty() ? "" : " from " + s.folder) + "; showing " + s.current);
}

const std::string& Language::Folder() { return S().folder; }

std::vector<std::string> Language::Available() {
  std::lock_guard lock(S().mutex);
  return S().available;
}

std::string Language::Current() {
  std::lock_guard lock(S().mutex);
  return S().current;
}

std::string Language::Chosen() {
  std::lock_guard lock(S().mutex);
  return S().chosen;
}

void Language::Set(const std::string& code) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  MFN_WARN_FAIL_COND(!code.empty() && std::find(s.available.begin(), s.available.end(), code) == s.available.end(),
                     kLog, "No catalogue for the language '" + code + "': it stays " + s.current);
  s.chosen = code;
  const std::string before = s.current;
  Apply(s);
  if (s.current != before)
    kLog.Info("Showing " + s.current + (code.empty() ? " (the system's language)" : " (chosen)"));
}

std::string Language::NameOf(const std::string& code) {
  std::lock_guard lock(S().mutex);
  auto it = S().names.find(code);
  return it == S().names.end() ? code : it->second;
}

uint32_t Language::Revision() { return S().revision; }

std::string Language::FromEnvironment(const std::function<const char*(const char*)>& getenv,
                                      const std::vector<std::string>& available) {
  auto value = [&getenv](const char* name) {
    const char* v = getenv(name);
    return std::string(v ? v : "");
  };
  std::vector<std::string> wanted;
  std::istringstream list(value("LANGUAGE"));
  for (std::string entry; std::getline(list, entry, ':');) wanted.push_back(entry);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (std::string v = value(name); !v.empty()) {
      wanted.push_back(v);
      break;
    }
  for (const std::string& entry : wanted) {
    if (entry == "C" || entry == "POSIX") break;  // the plain locales ask for the messages themselves
    for (const std::string& form : Forms(entry)) {
      if (form == kEnglish) return kEnglish;
      if (std::find(available.begin(), available.end(), form) != available.end()) return form;
    }
  }
  return kEnglish;
}

std::string Tr(const char* message) {
  if (!message || !*message) return "";
  return Translation(message).value_or(message);
}

std::string TrIn(const char* context, const char* message) {
  if (!message || !*message) return "";
  // A catalogue keys a message with a context as "context\4message".
  const std::string key = std::string(context) + '\4' + message;
  return Translation(key.c_str()).value_or(message);
}

std::string Fill(std::string text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  for (const auto& [name, value] : values) {
    const std::string mark = "{" + std::string(name) + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

}  // namespace Engine
