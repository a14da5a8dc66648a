#pragma once
// The pictures of a gallery album as the album's folders hold them now (see
// GalleryService::AlbumFolders), and their decoding on a background thread,
// for a viewer of the album.
//   List      the album's PNG and JPEG files in all its folders, newest
//             first, read afresh on every call, so pictures added or
//             removed outside the game show
//   Delete    removes one picture of the album (a name that would leave the
//             album's folder is refused with a log line)
//   Load      decodes one picture on the loader thread, shrunk to fit a
//             size; the texture (or the reason it failed) reaches the
//             callback on the main thread in a later frame
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture2D;

struct GalleryPicture {
  std::string path;      // full path
  std::string fileName;  // within the album
  int64_t modified = 0;  // seconds since the epoch
};

class GalleryPictures {
 public:
  using Loaded = std::function<void(std::shared_ptr<Texture2D> picture, const std::string& error)>;

  static std::vector<GalleryPicture> List(const std::string& album);
  static bool Delete(const std::string& album, const std::string& fileName);
  // `maxSize`: the longer side of the texture at most (0: as it is).
  static void Load(const std::string& path, int maxSize, Loaded done);
  // Blocks until every queued decode has been done (tests).
  static void WaitIdle();
};

}  // namespace Engine
