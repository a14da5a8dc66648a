#pragma once
// The canvas save worker: one background thread that encodes canvas
// read-backs (PNG, optional JPG icon) and writes them atomically, in the
// order the saves were queued, so two saves of one canvas never race.
// The main thread polls `done`; nothing else is shared. Jobs without a
// PNG carry only files already encoded (a replay link).
//
// At most one save of a canvas waits: a newer one takes the place of the
// one still queued (which ends at once as `superseded`), so a storm of
// steps (undo, redo) or slow storage holds two read-backs of a canvas at
// most, one waiting and one being written, however long it lasts.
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
  bool superseded = false;  // a newer save of the same PNG took its place unwritten
  bool ok = true;
  std::string error;  // "<path>: <reason>" of the first failed write
};

class SaveWorker {
 public:
  static void Submit(std::shared_ptr<SaveJob> job);
  // Blocks until every submitted job is done.
  static void WaitIdle();
  // The jobs waiting (not the one being written) and the bytes their
  // images and files hold.
  static size_t QueuedJobs();
  static size_t QueuedBytes();
  // While held the worker starts no job, as on storage that does not keep
  // up (tests); queued jobs wait for the release.
  static void Hold(bool held);
  // Encodes and writes one job on the calling thread.
  static void Run(SaveJob& job);
  // The PNG settings saves use.
  static Engine::PngEncodeOptions PngOptions();
};

}  // namespace FernHall::Games::Painting::detail
