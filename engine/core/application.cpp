/*
 * Works out the persistent data and content folders on first use, caches them in one process-wide
 * struct and returns the cached path until a setter replaces it. An empty path counts as unset, so
 * setting one brings the default lookup back on the next call. Resource text is read from below
 * the content folder.
 */
#include "engine/core/application.h"

#include <cstdlib>

#include "engine/core/content_folder.h"
#include "engine/core/files.h"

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

std::string Application::PersistentDataPath() {
  auto& p = P();
  if (p.persistent.empty()) {
    // The base directory rules ignore a relative $XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
      p.persistent = std::string(xdg) + "/marrowfen";
    else if (const char* home = std::getenv("HOME"); home && *home)
      p.persistent = std::string(home) + "/.local/share/marrowfen";
    else
      p.persistent = "marrowfen-data";
    // Runs once per default lookup, so callers get a path whose creation has already been
    // attempted.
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
  if (p.content.empty()) p.content = FindContentFolder(DefaultContentSearch()).value_or("content");
  return p.content;
}

void Application::SetContentPath(std::string path) { P().content = std::move(path); }
std::string Application::ResourcesPath() { return ContentPath() + "/resources"; }
bool Application::IsHeadless() { return P().headless; }
void Application::SetHeadless(bool headless) { P().headless = headless; }

std::optional<std::string> Resources::LoadText(const std::string& path) {
  for (const char* ext : {"", ".json", ".txt"}) {
    auto full = Files::JoinInside(Application::ResourcesPath(), path + ext);
    // A path that cannot be joined inside the resources folder ends the lookup at once, whereas an
    // unreadable file only moves on to the next extension.
    if (!full) return std::nullopt;
    if (auto text = Files::ReadText(*full)) return text;
  }
  return std::nullopt;
}

}  // namespace Engine
