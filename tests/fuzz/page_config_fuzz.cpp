// Page configurations, with the checkout's catalog loaded so that the
// pictures they name are found, read and decoded, and the main-thread step
// that makes textures and sprites run.
#include <cstdlib>

#include "engine/assets/asset_loader.h"
#include "painting/canvas/detail/page_config_decoder.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  if (!Engine::AssetLoader::LoadCatalog(Marrowfen::Fuzz::ContentDir() + "/catalog.json")) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine::AssetSource source;
  source.contentRoot = Marrowfen::Fuzz::ContentDir();
  source.path = source.contentRoot + "/pages/fuzz.json";
  source.bytes.assign(data, data + size);
  auto decoded = FernHall::Games::Painting::detail::DecodePageConfig(source);
  if (decoded.mainThread) {
    std::string error;
    auto config = decoded.mainThread(error);
    if (!config && error.empty()) std::abort();
  } else if (!decoded.asset && decoded.error.empty()) {
    std::abort();
  }
  return 0;
}
