// Audio configurations: the clips they name are read from the checkout's
// content folder, so a fuzzed config also reaches the clip decoders.
#include <cstdlib>

#include "audio/audio_config_loader.h"
#include "engine/assets/asset_types.h"
#include "engine/core/files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine::AssetSource content;
  content.contentRoot = Marrowfen::Fuzz::ContentDir();
  auto read = [&](std::string_view relative) { return content.ReadContent(relative); };
  std::string error;
  auto config = FernHall::Audio::AudioConfigLoader::Parse(Marrowfen::Fuzz::Text(data, size), "fuzz.json", read, error);
  if (!config && error.empty()) std::abort();
  return 0;
}
