// Replay links: any text is refused when read or plays to its end: its
// frame is allocated at the size the gallery would ask for, and each
// canvas it names plays its record at its position through the real brush
// engine (the faults of a link show only then: canvases far apart, many
// entries, repeated indexes).
#include <cstdlib>
#include <filesystem>

#include "engine/core/files.h"
#include "painting/canvas/painting_replay_link.h"
#include "painting/canvas/painting_stroke_record.h"
#include "painting/canvas/painting_stroke_replay.h"
#include "tests/fuzz/replay_stage.h"

namespace {
Marrowfen::Fuzz::ReplayStage* stage = nullptr;
}

using FernHall::Games::Painting::PaintingReplayLink;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  stage = new Marrowfen::Fuzz::ReplayStage;
  // The records a link of the picture "fuzz" may name: one marker line each.
  std::string folder = (std::filesystem::temp_directory_path() / "marrowfen-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  Engine::Application::SetPersistentDataPath(folder);
  static const std::string made = folder;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
  Engine::Files::CreateDirectories(PaintingReplayLink::Folder());
  FernHall::Games::Painting::PaintingStrokeRecord record;
  record.AddVisit();
  record.AddBegin(1, {"marker", {1, 0, 0, 1}, 4, 1, false, 7}, 0.5f, {-10, -5});
  record.Add(FernHall::Games::Painting::PaintingStrokeRecord::EventType::Pass);
  record.AddEnd(1, 0.6f, {10, 5}, 1);
  record.Add(FernHall::Games::Painting::PaintingStrokeRecord::EventType::Pass);
  for (size_t i = 0; i < PaintingReplayLink::c_maxCanvases; ++i)
    Engine::Files::WriteAtomic(PaintingReplayLink::Folder() + "/fuzz-" + std::to_string(i) + ".strokes",
                               record.Bytes());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto link = PaintingReplayLink::Parse(std::string(Marrowfen::Fuzz::Text(data, size)), "fuzz", error);
  if (!link) return 0;
  constexpr float half = Marrowfen::Fuzz::ReplayStage::kSide / 2.0f;
  float x0 = link->canvases[0].position.x, x1 = x0, y0 = link->canvases[0].position.y, y1 = y0;
  for (const PaintingReplayLink::Canvas& c : link->canvases) {
    x0 = std::min(x0, c.position.x), x1 = std::max(x1, c.position.x);
    y0 = std::min(y0, c.position.y), y1 = std::max(y1, c.position.y);
  }
  const auto frame = PaintingReplayLink::FrameSize({x1 - x0 + 2 * half, y1 - y0 + 2 * half}, 2, error);
  if (!frame) return 0;
  Engine::Texture2D texture(frame->first, frame->second);
  if (!texture.HasPixels()) std::abort();  // a frame the limits let through must be had
  for (const PaintingReplayLink::Canvas& c : link->canvases) {
    FernHall::Games::Painting::PaintingStrokeReplay replay;
    if (!replay.Load(c.strokes, c.strokesPath)) continue;
    stage->Play(replay, stage->Add(c.position, c.index));
  }
  stage->Clear();
  return 0;
}
