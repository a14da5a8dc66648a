// The content catalog: any text gives a locator or a refusal; every entry
// it keeps names a file inside the content folder.
#include <cstdlib>

#include "engine/assets/resource_location.h"
#include "engine/core/files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto locator = Engine::ParseCatalog(Marrowfen::Fuzz::Text(data, size), "fuzz/catalog.json", "/content");
  if (locator)
    for (const auto& location : locator->Locations())
      if (!Engine::Files::JoinInside("/content", location->file)) std::abort();
  return 0;
}
