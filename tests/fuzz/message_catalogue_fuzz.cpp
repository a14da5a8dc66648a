// The message catalogue reader: any file gives a catalogue or one refusal,
// never a read past the file's end, and every translation it keeps is a
// whole, non-empty text.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/message_catalogue.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Marrowfen::Fuzz::QuietLog();
  // The reader takes a file: each input is written to this process's own one.
  g_path = "/tmp/marrowfen-mo-fuzz-" + std::to_string(::getpid()) + ".mo";
  std::atexit([] { std::remove(g_path.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(g_path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  Engine::MessageCatalogue catalogue;
  if (!catalogue.Load(g_path)) return 0;
  // Keys as the game asks: the input's own bytes cut at a zero, which are
  // what a real catalogue's originals look like.
  const char* text = reinterpret_cast<const char*>(data);
  for (size_t at = 0; at < size;) {
    const size_t length = strnlen(text + at, size - at);
    if (const char* found = catalogue.Find(std::string(text + at, length))) {
      if (found[0] == '\0') std::abort();  // an empty translation would blank the game's words
    }
    at += length + 1;
  }
  return 0;
}
