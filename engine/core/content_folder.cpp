/*
 * Builds an ordered list of places where the content may lie and picks the first one that holds a
 * catalog.json file. DefaultContentSearch gathers the inputs from the running process,
 * ContentCandidates turns them into normalized paths without touching the disk, and
 * FindContentFolder probes those in order. A caller can fill in a ContentSearch itself to search
 * with other values.
 */
#include "engine/core/content_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#ifndef MARROWFEN_EXE_TO_DATA
#define MARROWFEN_EXE_TO_DATA "../share/marrowfen"
#endif
#ifndef MARROWFEN_CHECKOUT_CONTENT_DIR
#define MARROWFEN_CHECKOUT_CONTENT_DIR ""
#endif
#ifndef MARROWFEN_BUILD_DIR
#define MARROWFEN_BUILD_DIR ""
#endif

namespace fs = std::filesystem;

namespace Engine {

namespace {
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";
constexpr const char* kDataSubfolder = "marrowfen";

std::string ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

ContentSearch DefaultContentSearch() {
  ContentSearch s;
  s.executableDir = ExecutableDir();
  s.executableToData = MARROWFEN_EXE_TO_DATA;
  if (const char* dirs = std::getenv("XDG_DATA_DIRS")) s.dataDirs = dirs;
  // Only a program still in its build tree knows the checkout; an installed
  // copy must find its own content or say that it cannot.
  std::error_code ec;
  const std::string build = *MARROWFEN_BUILD_DIR ? fs::weakly_canonical(MARROWFEN_BUILD_DIR, ec).string() : "";
  // The added slash keeps siblings out: with a build folder of /a/build, /a/build/bin matches but
  // /a/build2 does not.
  if (!build.empty() && !ec && (s.executableDir == build || s.executableDir.rfind(build + "/", 0) == 0))
    s.checkout = MARROWFEN_CHECKOUT_CONTENT_DIR;
  return s;
}

std::vector<std::string> ContentCandidates(const ContentSearch& search) {
  std::vector<std::string> out;
  auto add = [&](const fs::path& p) {
    // /opt/game/bin/../share/marrowfen becomes /opt/game/share/marrowfen, and trailing slashes go,
    // so that different spellings of one path meet in the duplicate check.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  };
  // An absolute executableToData replaces the executable's folder, as joining paths with / does.
  if (!search.executableDir.empty()) add(fs::path(search.executableDir) / search.executableToData);
  std::istringstream dirs(search.dataDirs.empty() ? kDefaultDataDirs : search.dataDirs);
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && dir.front() == '/') add(fs::path(dir) / kDataSubfolder);
  if (!search.checkout.empty()) add(search.checkout);
  return out;
}

bool IsContentFolder(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_regular_file(fs::path(folder) / "catalog.json", ec);
}

std::optional<std::string> FindContentFolder(const ContentSearch& search) {
  for (const std::string& candidate : ContentCandidates(search))
    if (IsContentFolder(candidate)) return candidate;
  return std::nullopt;
}

}  // namespace Engine
