#include "engine/services/gallery_service.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "engine/render/texture2d.h"
#include "engine/services/detail/main_thread_calls.h"
#include "engine/services/user_dirs.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"GalleryService"};

namespace Engine {

namespace {

struct GalleryState {
  std::string picturesPath;  // empty: the default
  GalleryPermission permission = GalleryPermission::Granted;
  GalleryPermission requestAnswer = GalleryPermission::Granted;
  bool homeFallback = false;
};

GalleryState& State() {
  static GalleryState state;
  static bool resetInstalled = [] {
    App::AddResetHook("GalleryService", [] { GalleryService::Reset(); });
    return true;
  }();
  (void)resetInstalled;
  return state;
}

std::string DefaultPicturesPath() {
  if (Application::IsHeadless()) return Application::PersistentDataPath() + "/Pictures";
  std::string desktop = UserDirs::PicturesDir();
  return desktop.empty() ? Application::PersistentDataPath() + "/Pictures" : desktop;
}

// `path` itself when free, else "name (1).ext", "name (2).ext", ...
std::string FreeName(const std::string& path) {
  if (!Files::Exists(path)) return path;
  std::filesystem::path p(path);
  const std::string stem = p.stem().string(), ext = p.extension().string();
  for (int i = 1;; ++i) {
    std::string candidate = (p.parent_path() / (stem + " (" + std::to_string(i) + ")" + ext)).string();
    if (!Files::Exists(candidate)) return candidate;
  }
}

// Whether pictures can be written into `folder` (a probe file tells, where
// permissions alone do not: a read-only disk, root), made first when missing.
bool Writable(const std::string& folder) { return Files::CreateDirectories(folder) && !Files::WhyNotWritable(folder); }

void Finish(GalleryService::SaveCallback done, bool success, std::string path) {
  detail::ServiceCalls::Post([done = std::move(done), success, path = std::move(path)] {
    if (done) done(success, path);
  });
}

}  // namespace

const char* GalleryPermissionName(GalleryPermission permission) {
  switch (permission) {
    case GalleryPermission::Denied: return "Denied";
    case GalleryPermission::Granted: return "Granted";
    case GalleryPermission::ShouldAsk: return "ShouldAsk";
  }
  return "Denied";
}

GalleryPermission GalleryService::CheckPermission(const std::string& album) {
  if (State().permission != GalleryPermission::Granted) return State().permission;
  const std::vector<std::string> folders = AlbumFolders(album);
  const bool any = std::any_of(folders.begin(), folders.end(), Writable);
  if (!any) kLog.Warning("No folder of the album '" + album + "' can be written");
  return any ? GalleryPermission::Granted : GalleryPermission::Denied;
}

std::vector<std::string> GalleryService::AlbumFolders(const std::string& album) {
  std::vector<std::string> bases{PicturesPath()};
  if (State().homeFallback)
    if (std::optional<std::string> home = Application::HomeFolder()) bases.push_back(*home + "/Pictures");
  bases.push_back(Application::PersistentDataPath() + "/Pictures");
  std::vector<std::string> folders;
  for (const std::string& base : bases) {
    std::optional<std::string> folder = Files::JoinInside(base, album);
    if (!folder) return {};
    const std::string normal = std::filesystem::path(*folder).lexically_normal().string();
    if (std::find(folders.begin(), folders.end(), normal) == folders.end()) folders.push_back(normal);
  }
  return folders;
}

GalleryPermission GalleryService::RequestPermission() {
  GalleryState& s = State();
  if (s.permission == GalleryPermission::ShouldAsk) s.permission = s.requestAnswer;
  return s.permission;
}

void GalleryService::SaveImage(const Texture2D& texture, const std::string& album, const std::string& fileName,
                               SaveCallback done) {
  MFN_WARN_FAIL_COND_V(State().permission != GalleryPermission::Granted, Finish(std::move(done), false, {}), kLog,
                       "Not saving '" + fileName + "': permission is " + GalleryPermissionName(State().permission));
  const std::vector<std::string> folders = AlbumFolders(album);
  MFN_ERR_FAIL_COND_V(folders.empty(), Finish(std::move(done), false, {}), kLog,
                      "Album name '" + album + "' leaves the pictures folder; not saving");
  MFN_ERR_FAIL_COND_V(!Files::JoinInside(folders.front(), fileName) || fileName.find('/') != std::string::npos,
                      Finish(std::move(done), false, {}), kLog,
                      "File name '" + fileName + "' is not a plain name in the album; not saving");
  const std::vector<uint8_t> png = texture.EncodeToPNG();
  for (const std::string& folder : folders) {
    if (!Files::CreateDirectories(folder)) {
      kLog.Warning("Cannot create album folder " + folder);
      continue;
    }
    // The album folder is the game's own: a write a crash cut short leaves a temporary file there.
    for (const std::string& stale : Files::RemoveStaleTemporaries(folder, 0))
      kLog.Info("Removed the unfinished temporary file " + stale);
    const std::string path = FreeName(folder + "/" + fileName);
    std::string error;
    if (!Files::WriteAtomic(path, png, &error)) {
      kLog.Warning("Cannot write " + path + ": " + error);
      continue;
    }
    if (folder != folders.front())
      kLog.Warning("Kept " + fileName + " in " + folder + " instead of " + folders.front());
    Finish(std::move(done), true, path);
    return;
  }
  kLog.Error("No copy of " + fileName + " could be written into any folder of the album '" + album + "'");
  Finish(std::move(done), false, {});
}

std::string GalleryService::PicturesPath() {
  const std::string& set = State().picturesPath;
  return set.empty() ? DefaultPicturesPath() : set;
}

void GalleryService::SetPicturesPath(std::string path) { State().picturesPath = std::move(path); }
void GalleryService::SetHomeFallback(bool on) { State().homeFallback = on; }
void GalleryService::SetPermission(GalleryPermission permission) { State().permission = permission; }
void GalleryService::SetRequestAnswer(GalleryPermission answer) { State().requestAnswer = answer; }

void GalleryService::Reset() { State() = GalleryState{}; }

}  // namespace Engine
