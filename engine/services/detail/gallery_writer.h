#pragma once
// The gallery's save thread: encodes pictures as PNG and writes them into
// the first of their album's folders that takes them, one at a time in the
// order they were handed over, so a frame never waits for a deflate or an
// fsync. A picture handed over is written even when the program ends first:
// the thread finishes its queue before the process goes, and an engine reset
// waits for it. The outcome reaches the caller on the main thread in a later
// frame (the next one on a virtual clock: see ServiceCalls).
#include <functional>
#include <string>
#include <vector>

#include "engine/image/image_data.h"

namespace Engine::detail {

struct GalleryWrite {
  ImageData picture;  // RGB8 or RGBA8, as saved
  // Runs first on the save thread: turns `picture` into what is saved (a
  // scaled copy), so that work stays off the frame too. Optional.
  std::function<void(ImageData&)> prepare;
  std::string album;
  std::vector<std::string> folders;                                 // the album's folders, most wanted first
  std::string fileName;                                             // a plain name inside them
  std::function<void(bool success, const std::string& path)> done;  // on the main thread
};

class GalleryWriter {
 public:
  static void Submit(GalleryWrite write);
  // Blocks until every picture handed over is written (or failed).
  static void WaitIdle();
  // Whether nothing is queued or being written now.
  static bool Idle();
};

}  // namespace Engine::detail
