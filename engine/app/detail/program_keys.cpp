#include "engine/app/detail/program_keys.h"

#include "engine/app/detail/engine_script_host.h"
#include "engine/core/app.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "engine/services/gallery_service.h"
#include "engine/ui/back_control.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Screenshot"};

namespace Engine::detail {

namespace {
std::string& Album() {
  static std::string album = "Marrowfen";
  return album;
}
}  // namespace

void SetScreenshotAlbum(std::string album) {
  // An empty name leaves the current album in place.
  if (!album.empty()) Album() = std::move(album);
}

bool SaveScreenshotToPictures() {
  // A folder of their own in the album, so the child's pictures never list
  // them; in the first of the album's folders that can be made.
  std::string folder;
  for (const std::string& album : GalleryService::AlbumFolders(Album()))
    if (Files::CreateDirectories(album + "/Screenshots")) {
      folder = album + "/Screenshots";
      break;
    }
  MFN_ERR_FAIL_COND_V(folder.empty(), false, kLog,
                      "Cannot make the folder " + GalleryService::PicturesPath() + "/" + Album() + "/Screenshots");
  // The next free number: earlier screenshots are never replaced.
  std::string path;
  for (int n = 1; path.empty() || Files::Exists(path); ++n) path = folder + "/screenshot-" + std::to_string(n) + ".png";
  std::string error;
  MFN_ERR_FAIL_COND_V(!WriteScreenshot(path, error), false, kLog, path + " could not be written: " + error);
  kLog.Info("Saved " + path);
  return true;
}

bool PressProgramKey(const std::string& key) {
  if (key == "Escape") {
    BackControl::RequestBack();
    return true;
  }
  if (key == "Close") {  // the window's close button
    App::RequestClose();
    return true;
  }
  if (key == "F12") {
    SaveScreenshotToPictures();
    return true;
  }
  return false;
}

}  // namespace Engine::detail
