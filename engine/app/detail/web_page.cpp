/*
 * Hands frames, files and the exit code to functions the page keeps on Module. The pixel pointer
 * crosses as a byte offset into HEAPU8, so the script reads the frame in place. Other builds get
 * empty bodies.
 */
#include "engine/app/detail/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine::detail {

#ifdef __EMSCRIPTEN__
void WebPagePresent(const uint8_t* rgba, int width, int height, int changedFrom, int changedTo, bool whole) {
  EM_ASM({ Module.marrowfenPresent(HEAPU8, $0, $1, $2, $3, $4, $5); }, rgba, width, height, changedFrom, changedTo,
         whole);
}

void WebPagePostFile(const std::string& path) {
  EM_ASM({ Module.marrowfenPostFile(UTF8ToString($0)); }, path.c_str());
}

void WebPageExit(int code) {
  EM_ASM({ Module.marrowfenExit($0); }, code);
}
#else
void WebPagePresent(const uint8_t*, int, int, int, int, bool) {}
void WebPagePostFile(const std::string&) {}
void WebPageExit(int) {}
#endif

}  // namespace Engine::detail
