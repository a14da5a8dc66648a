// user-dirs.dirs: any text gives a usable pictures folder or none, never
// a relative path, the root or a crash.
#include <cstdlib>
#include <filesystem>

#include "engine/services/user_dirs.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = Engine::UserDirs::Parse(Marrowfen::Fuzz::Text(data, size), "XDG_PICTURES_DIR", "/home/ana");
  if (!dir) return 0;
  if (dir->empty() || dir->front() != '/' || std::filesystem::path(*dir).lexically_normal() == "/") std::abort();
  return 0;
}
