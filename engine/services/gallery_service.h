#pragma once
// GalleryService: the desktop photo gallery. Each album is a folder under the
// user's pictures folder (a setting: by default the desktop's own, see
// UserDirs::PicturesDir;
// headless runs use <persistent data>/Pictures so scripted runs never touch
// the user's own pictures). A picture is never lost to a folder that cannot
// be written (a plain file in its place, a read-only or unplugged disk): it
// goes to the next of the album's folders that takes it (see AlbumFolders).
// The permission answers are settings too, granted by default, so every
// branch of a caller can be exercised; a granted permission still answers
// Denied when no folder of the album can be written. Saves complete on the
// main thread in a later frame. Process-wide state; App::Reset forgets it.
#include <functional>
#include <string>
#include <vector>

#include "engine/image/image_data.h"

namespace Engine {

class Texture2D;

enum class GalleryPermission { Denied, Granted, ShouldAsk };
const char* GalleryPermissionName(GalleryPermission permission);

class GalleryService {
 public:
  // Called with the outcome and the written file's path (empty on failure).
  using SaveCallback = std::function<void(bool success, const std::string& path)>;

  // The write permission as things stand: the setting, and Denied when it
  // is granted but none of the album's folders can be made and written.
  static GalleryPermission CheckPermission(const std::string& album);
  // Asks the user (the system dialog). Only a ShouldAsk state changes: to the
  // dialog's answer. Returns the permission afterwards.
  static GalleryPermission RequestPermission();

  // Encodes `texture` as PNG and writes it atomically as `fileName` into the
  // first of the album's folders that takes it, logging where it went when
  // that is not the first. Refused without the permission granted, or with
  // an album or file name that would leave its folder. A name already taken
  // gets a numbered suffix rather than replacing an earlier picture. The
  // pixels are copied at once; encoding and writing happen on the gallery's
  // save thread, pictures in the order they were handed over, and every
  // picture handed over is written before the program ends.
  static void SaveImage(const Texture2D& texture, const std::string& album, const std::string& fileName,
                        SaveCallback done);
  // The same for pixels already copied out (RGB8 or RGBA8); `prepare`, when
  // given, runs first on the save thread and makes the picture saved from
  // them (a scaled copy), so that work stays off the frame as well.
  static void SaveImage(ImageData picture, const std::string& album, const std::string& fileName, SaveCallback done,
                        std::function<void(ImageData&)> prepare = {});

  // Where the album's pictures are kept, most wanted first: the album in the
  // pictures folder; with the home fallback on, then ~/Pictures/<album>;
  // last <persistent data>/Pictures/<album>. The same folder is listed once.
  // Empty for an album name that would leave its folder.
  static std::vector<std::string> AlbumFolders(const std::string& album);

  // Settings.
  static std::string PicturesPath();
  static void SetPicturesPath(std::string path);
  // Whether ~/Pictures is a fallback (off by default, so that tests and
  // headless runs never write into the user's own folders; the program
  // turns it on for a run in a window).
  static void SetHomeFallback(bool on);
  // What CheckPermission answers until a request changes it.
  static void SetPermission(GalleryPermission permission);
  // What the dialog of RequestPermission answers (Granted by default).
  static void SetRequestAnswer(GalleryPermission answer);

  static void Reset();
};

}  // namespace Engine
