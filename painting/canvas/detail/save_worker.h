#pragma once
// The canvas save worker: one background thread that encodes canvas
// read-backs (PNG, optional JPG icon) and writes them atomically, in the
// order the saves were queued, so two saves of one canvas never race.
// The main thread polls `done`; nothing else is shared. Jobs without a
// PNG carry only files already encoded (a replay link).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/image_data.h"
#include "engine/image/png_codec.h"

namespace FernHall::Games::Painting::detail {

struct SaveJob {
  Engine::ImageData png;   // RGBA8, the whole drawing
  Engine::ImageData icon;  // RGB8; empty for no icon
  std::string pngPath, iconPath;
  std::vector<uint8_t> strokes;  // the canvas's stroke record; written after the PNG
  std::string strokesPath;       // empty: no record
  // Files written after the others, in order; the first that fails stops the rest.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  // Runs on the worker once the job is written (`ok` and `error` are set).
  std::function<void(const SaveJob&)> written;
  std::atomic<bool> done{false};
  // Results, valid once done.
  bool ok = true;
  std::string error;  // "<path>: <reason>" of the first failed write
};

class SaveWorker {
 public:
  static void Submit(std::shared_ptr<SaveJob> job);
  // Blocks until every submitted job is done.
  static void WaitIdle();
  // Encodes and writes one job on the calling thread.
  static void Run(SaveJob& job);
  // The PNG settings saves use.
  static Engine::PngEncodeOptions PngOptions();
};

}  // namespace FernHall::Games::Painting::detail
