/*
 * Settles which folders the program uses for its data and content, and loads text resources from
 * below the content folder. The paths sit in one process-wide record where an empty string means
 * not chosen yet: the first getter call works the path out and keeps it, unless a setter has
 * filled it before.
 */
#include "engine/core/application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/content_folder.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace Engine {
namespace {
struct AppPaths {
  std::string persistent;
  std::string content;
  bool headless = false;
};
AppPaths& P() {
  static AppPaths p;
  return p;
}
}  // namespace

std::optional<std::string> Application::HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home);
  // sysconf gives -1 when the system states no limit, hence the fixed fallback size.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry yields 0 with found left null, so both are tested. pw_dir points into
  // buffer, so the text is copied out before buffer goes away.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return std::string(found->pw_dir);
  return std::nullopt;
}

std::optional<std::string> Application::DefaultPersistentDataPath() {
  // The base directory rules ignore a relative $XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/marrowfen";
  if (auto home = HomeFolder()) return *home + "/.local/share/marrowfen";
  return std::nullopt;
}

std::string Application::PersistentDataPath() {
  auto& p = P();
  if (p.persistent.empty()) {
    if (auto folder = DefaultPersistentDataPath()) {
      p.persistent = *folder;
    } else {
      p.persistent = "/tmp/marrowfen-" + std::to_string(::getuid());
      Log::Error("[Application] No home folder and no data folder set: the data goes to " + p.persistent);
    }
    Files::CreateDirectories(p.persistent);
  }
  return p.persistent;
}

void Application::SetPersistentDataPath(std::string path) {
  Files::CreateDirectories(path);
  P().persistent = std::move(path);
}

std::string Application::ContentPath() {
  auto& p = P();
  // The fallback is kept as well, so a content folder that appears later is not picked up.
  if (p.content.empty()) p.content = FindContentFolder(DefaultContentSearch()).value_or("content");
  return p.content;
}

void Application::SetContentPath(std::string path) { P().content = std::move(path); }
std::string Application::ResourcesPath() { return ContentPath() + "/resources"; }
bool Application::IsHeadless() { return P().headless; }
void Application::SetHeadless(bool headless) { P().headless = headless; }

std::optional<std::string> Resources::LoadText(const std::string& path) {
  // For "ui/menu" this tries ui/menu, ui/menu.json and ui/menu.txt, and the first one that can be
  // read wins. If JoinInside yields no path, the search ends at once.
  for (const char* ext : {"", ".json", ".txt"}) {
    auto full = Files::JoinInside(Application::ResourcesPath(), path + ext);
    if (!full) return std::nullopt;
    if (auto text = Files::ReadText(*full)) return text;
  }
  return std::nullopt;
}

}  // namespace Engine
