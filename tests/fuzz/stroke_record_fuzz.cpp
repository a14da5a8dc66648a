// Stroke records: any bytes are refused when read or play to their end
// through the real brush engine in bounded time and memory (the faults of
// a record show only when it is played: far positions, tiny spacings,
// times that are no number).
#include "painting/canvas/painting_stroke_replay.h"
#include "tests/fuzz/replay_stage.h"

namespace {
Marrowfen::Fuzz::ReplayStage* stage = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  stage = new Marrowfen::Fuzz::ReplayStage;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FernHall::Games::Painting::PaintingStrokeReplay replay;
  if (!replay.Load(std::vector<uint8_t>(data, data + size), "fuzz.strokes")) return 0;
  stage->Play(replay, stage->Add({0, 0}, 0));
  stage->Clear();
  return 0;
}
