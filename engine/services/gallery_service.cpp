/*
 * Saves textures as PNG files into album folders and keeps the simulated permission answers.
 * SaveImage runs a chain of checks, each of which must pass before the next step touches the disk,
 * and every outcome goes through Finish, which posts the callback for a later frame. Encoding and
 * writing themselves happen inside the call. The settings sit in one static GalleryState behind
 * State(), whose first use registers the reset hook.
 */
#include "engine/services/gallery_service.h"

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
  // Tested before the desktop folder is looked up, so a headless run never depends on the user's
  // configuration.
  if (Application::IsHeadless()) return Application::PersistentDataPath() + "/Pictures";
  std::string desktop = UserDirs::PicturesDir();
  return desktop.empty() ? Application::PersistentDataPath() + "/Pictures" : desktop;
}

// `path` itself when free, else "name (1).ext", "name (2).ext", ...
std::string FreeName(const std::string& path) {
  if (!Files::Exists(path)) return path;
  std::filesystem::path p(path);
  // Only the last extension is split off: "a.b.png" becomes "a.b (1).png", then "a.b (2).png",
  // until a name is free.
  const std::string stem = p.stem().string(), ext = p.extension().string();
  for (int i = 1;; ++i) {
    std::string candidate = (p.parent_path() / (stem + " (" + std::to_string(i) + ")" + ext)).string();
    if (!Files::Exists(candidate)) return candidate;
  }
}

// The callback may be empty; the call is posted all the same and then does nothing.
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
  // Reached only by a value outside the enum, which then reads as the strictest state.
  return "Denied";
}

GalleryPermission GalleryService::CheckPermission() { return State().permission; }

// Denied and Granted are final here. From ShouldAsk the state takes requestAnswer, so a second
// call returns the same answer without asking again, unless that answer is itself ShouldAsk.
GalleryPermission GalleryService::RequestPermission() {
  GalleryState& s = State();
  if (s.permission == GalleryPermission::ShouldAsk) s.permission = s.requestAnswer;
  return s.permission;
}

void GalleryService::SaveImage(const Texture2D& texture, const std::string& album, const std::string& fileName,
                               SaveCallback done) {
  // ShouldAsk is refused just like Denied: saving never asks by itself, so a caller has to go
  // through RequestPermission first.
  MFN_WARN_FAIL_COND_V(State().permission != GalleryPermission::Granted, Finish(std::move(done), false, {}), kLog,
                       "Not saving '" + fileName + "': permission is " + GalleryPermissionName(State().permission));
  // Both names are checked before any folder is created, so a refused save leaves nothing on disk.
  std::optional<std::string> folder = Files::JoinInside(PicturesPath(), album);
  MFN_ERR_FAIL_COND_V(!folder, Finish(std::move(done), false, {}), kLog,
                      "Album name '" + album + "' leaves the pictures folder; not saving");
  std::optional<std::string> target = Files::JoinInside(*folder, fileName);
  MFN_ERR_FAIL_COND_V(!target || fileName.find('/') != std::string::npos, Finish(std::move(done), false, {}), kLog,
                      "File name '" + fileName + "' is not a plain name in the album; not saving");
  MFN_ERR_FAIL_COND_V(!Files::CreateDirectories(*folder), Finish(std::move(done), false, {}), kLog,
                      "Cannot create album folder " + *folder);
  // The album folder is the game's own: a write a crash cut short leaves a temporary file there.
  for (const std::string& stale : Files::RemoveStaleTemporaries(*folder, 0))
    kLog.Info("Removed the unfinished temporary file " + stale);
  // The final name may differ from `fileName`, so callers should use the path handed to the
  // callback.
  const std::string path = FreeName(*target);
  std::string error;
  MFN_ERR_FAIL_COND_V(!Files::WriteAtomic(path, texture.EncodeToPNG(), &error), Finish(std::move(done), false, {}),
                      kLog, "Cannot write " + path + ": " + error);
  Finish(std::move(done), true, path);
}

std::string GalleryService::PicturesPath() {
  const std::string& set = State().picturesPath;
  return set.empty() ? DefaultPicturesPath() : set;
}

// An empty path brings the default back. GalleryPictures resolves albums through PicturesPath too,
// so a change also moves what it lists and deletes.
void GalleryService::SetPicturesPath(std::string path) { State().picturesPath = std::move(path); }
void GalleryService::SetPermission(GalleryPermission permission) { State().permission = permission; }
void GalleryService::SetRequestAnswer(GalleryPermission answer) { State().requestAnswer = answer; }

// Assigning a fresh struct restores the default of every field, including ones added later.
void GalleryService::Reset() { State() = GalleryState{}; }

}  // namespace Engine
