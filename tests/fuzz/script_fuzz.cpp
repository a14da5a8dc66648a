// Scripts: any text parses to steps or to an error that names a place in the file.
#include <cstdlib>

#include "engine/app/script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = Engine::ParseScript(std::string(Marrowfen::Fuzz::Text(data, size)), "fuzz.json", error);
  if (!script && error.rfind("fuzz.json:", 0) != 0) std::abort();
  return 0;
}
