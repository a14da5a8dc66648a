#include "engine/services/gallery_service.h"

#include <filesystem>
#include <optional>

#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/texture2d.h"
#include "engine/services/detail/main_thread_calls.h"
#include "engine/services/user_dirs.h"

namespace Engine {

namespace {

struct GalleryState {
  std::string picturesPath;  // empty: the default
  GalleryPermission permission = GalleryPermission::Granted;
  GalleryPermission requestAnswer = GalleryPermission::Granted;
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

GalleryPermission GalleryService::CheckPermission() { return State().permission; }

GalleryPermission GalleryService::RequestPermission() {
  GalleryState& s = State();
  if (s.permission == GalleryPermission::ShouldAsk) s.permission = s.requestAnswer;
  return s.permission;
}

void GalleryService::SaveImage(const Texture2D& texture, const std::string& album, const std::string& fileName,
                               SaveCallback done) {
  if (State().permission != GalleryPermission::Granted) {
    Log::Warning("[GalleryService] Not saving '" + fileName + "': permission is " +
                 GalleryPermissionName(State().permission));
    return Finish(std::move(done), false, {});
  }
  std::optional<std::string> folder = Files::JoinInside(PicturesPath(), album);
  if (!folder) {
    Log::Error("[GalleryService] Album name '" + album + "' leaves the pictures folder; not saving");
    return Finish(std::move(done), false, {});
  }
  std::optional<std::string> target = Files::JoinInside(*folder, fileName);
  if (!target || fileName.find('/') != std::string::npos) {
    Log::Error("[GalleryService] File name '" + fileName + "' is not a plain name in the album; not saving");
    return Finish(std::move(done), false, {});
  }
  if (!Files::CreateDirectories(*folder)) {
    Log::Error("[GalleryService] Cannot create album folder " + *folder);
    return Finish(std::move(done), false, {});
  }
  // The album folder is the game's own: a write a crash cut short leaves a temporary file there.
  for (const std::string& stale : Files::RemoveStaleTemporaries(*folder, 0))
    Log::Info("[GalleryService] Removed the unfinished temporary file " + stale);
  const std::string path = FreeName(*target);
  std::string error;
  if (!Files::WriteAtomic(path, texture.EncodeToPNG(), &error)) {
    Log::Error("[GalleryService] Cannot write " + path + ": " + error);
    return Finish(std::move(done), false, {});
  }
  Finish(std::move(done), true, path);
}

std::string GalleryService::PicturesPath() {
  const std::string& set = State().picturesPath;
  return set.empty() ? DefaultPicturesPath() : set;
}

void GalleryService::SetPicturesPath(std::string path) { State().picturesPath = std::move(path); }
void GalleryService::SetPermission(GalleryPermission permission) { State().permission = permission; }
void GalleryService::SetRequestAnswer(GalleryPermission answer) { State().requestAnswer = answer; }

void GalleryService::Reset() { State() = GalleryState{}; }

}  // namespace Engine
