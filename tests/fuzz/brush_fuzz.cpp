// Brush JSON: any text gives a brush or a refusal, never a crash.
#include "painting/brush/loader/painting_brush_loader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto brush =
      FernHall::Games::Painting::Tools::PaintingBrushLoader::LoadText(Marrowfen::Fuzz::Text(data, size), "fuzz.json");
  // What loads must write out again.
  if (brush) FernHall::Games::Painting::Tools::PaintingBrushLoader::Write(*brush);
  return 0;
}
