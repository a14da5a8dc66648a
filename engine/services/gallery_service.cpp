/*
 * Works out which folders an album may use, keeps the permission answers, and hands accepted
 * pictures to the GalleryWriter. Its settings live in one process-wide state that an engine reset
 * puts back to defaults. Both forms of SaveImage meet in the one that takes plain pixels: it
 * checks permission, album and file name in that order, then submits the picture with the full
 * folder list, leaving the choice of folder to the save thread. A refusal is answered through
 * ServiceCalls, so the callback never runs inside the call that was refused.
 */
#include "engine/services/gallery_service.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "engine/render/texture2d.h"
#include "engine/services/detail/gallery_writer.h"
#include "engine/services/detail/main_thread_calls.h"
#include "engine/services/user_dirs.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"GalleryService"};

namespace Engine {

namespace {

struct GalleryState {
  std::string picturesPath;  // empty: the default
  GalleryPermission permission = GalleryPermission::Granted;
  // Copied into permission by RequestPermission, and only while that is ShouldAsk.
  GalleryPermission requestAnswer = GalleryPermission::Granted;
  bool homeFallback = false;
};

GalleryState& State() {
  static GalleryState state;
  // A static initializer runs once, so the reset hook is added on first use and not on every
  // access.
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
  // With no desktop folder known, this equals the last base in AlbumFolders, which then lists it
  // once.
  return desktop.empty() ? Application::PersistentDataPath() + "/Pictures" : desktop;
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
  // Reached only by a value outside the enum, such as a cast integer.
  return "Denied";
}

GalleryPermission GalleryService::CheckPermission(const std::string& album) {
  // A setting other than Granted is answered without touching the disk; the check below may create
  // folders.
  if (State().permission != GalleryPermission::Granted) return State().permission;
  const std::vector<std::string> folders = AlbumFolders(album);
  // Stops at the first folder that can be written, so fallbacks after it are not created or
  // probed. An empty list gives false, so an album name that leaves its base is answered Denied.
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
    // One refusal empties the whole list instead of skipping that base, and callers read an empty
    // list as a bad album name.
    if (!folder) return {};
    // Normalized so that two spellings of one folder, such as "/a//Pictures/Cats" and
    // "/a/Pictures/Cats", compare equal below.
    const std::string normal = std::filesystem::path(*folder).lexically_normal().string();
    if (std::find(folders.begin(), folders.end(), normal) == folders.end()) folders.push_back(normal);
  }
  return folders;
}

GalleryPermission GalleryService::RequestPermission() {
  GalleryState& s = State();
  // A Denied setting stays Denied however often it is asked.
  if (s.permission == GalleryPermission::ShouldAsk) s.permission = s.requestAnswer;
  return s.permission;
}

void GalleryService::SaveImage(const Texture2D& texture, const std::string& album, const std::string& fileName,
                               SaveCallback done) {
  ImageData picture;
  picture.width = texture.Width();
  picture.height = texture.Height();
  picture.channels = texture.Format() == TextureFormat::RGB24 ? 3 : 4;
  picture.pixels.resize(picture.RowBytes() * size_t(picture.height));
  const Color32* pixels = texture.PixelData();
  if (picture.channels == 4) {
    std::memcpy(picture.pixels.data(), pixels, picture.pixels.size());
  } else {
    uint8_t* out = picture.pixels.data();
    // The texture holds four bytes a pixel even for RGB24, so alpha is dropped one pixel at a
    // time: a 2x2 picture reads 16 bytes and writes 12.
    for (size_t i = 0, n = size_t(picture.width) * size_t(picture.height); i < n; ++i)
      *out++ = pixels[i].r, *out++ = pixels[i].g, *out++ = pixels[i].b;
  }
  SaveImage(std::move(picture), album, fileName, std::move(done));
}

void GalleryService::SaveImage(ImageData picture, const std::string& album, const std::string& fileName,
                               SaveCallback done, std::function<void(ImageData&)> prepare) {
  // Tests the setting alone and probes no folder, so a disk that cannot be written shows up later,
  // in the save's own outcome. Each guard answers through Finish, so a refused caller still gets
  // its callback.
  MFN_WARN_FAIL_COND_V(State().permission != GalleryPermission::Granted, Finish(std::move(done), false, {}), kLog,
                       "Not saving '" + fileName + "': permission is " + GalleryPermissionName(State().permission));
  std::vector<std::string> folders = AlbumFolders(album);
  MFN_ERR_FAIL_COND_V(folders.empty(), Finish(std::move(done), false, {}), kLog,
                      "Album name '" + album + "' leaves the pictures folder; not saving");
  MFN_ERR_FAIL_COND_V(!Files::JoinInside(folders.front(), fileName) || fileName.find('/') != std::string::npos,
                      Finish(std::move(done), false, {}), kLog,
                      "File name '" + fileName + "' is not a plain name in the album; not saving");
  // The values follow the member order of GalleryWrite, so reordering that struct means changing
  // this line too.
  detail::GalleryWriter::Submit(
      {std::move(picture), std::move(prepare), album, std::move(folders), fileName, std::move(done)});
}

std::string GalleryService::PicturesPath() {
  const std::string& set = State().picturesPath;
  // An empty setting means the default, so setting an empty path goes back to it.
  return set.empty() ? DefaultPicturesPath() : set;
}

void GalleryService::SetPicturesPath(std::string path) { State().picturesPath = std::move(path); }
void GalleryService::SetHomeFallback(bool on) { State().homeFallback = on; }
void GalleryService::SetPermission(GalleryPermission permission) { State().permission = permission; }
void GalleryService::SetRequestAnswer(GalleryPermission answer) { State().requestAnswer = answer; }

// Replaces the whole state, so a new setting is reset by its initializer in the struct.
void GalleryService::Reset() { State() = GalleryState{}; }

}  // namespace Engine
