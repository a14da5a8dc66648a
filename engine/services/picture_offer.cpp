/*
 * Hands a picture's path to the web page's script in a browser build, and elsewhere answers false
 * before looking at the file.
 */
#include "engine/services/picture_offer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/files.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PictureOffer"};

namespace Engine {

bool PictureOffer::Available() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

bool PictureOffer::Offer(const std::string& path) {
  if (!Available()) return false;
  MFN_WARN_FAIL_COND_V(!Files::Exists(path), false, kLog, "No picture to offer at " + path);
#ifdef __EMSCRIPTEN__
  EM_ASM({ Module.marrowfenOfferPicture(UTF8ToString($0)); }, path.c_str());
#endif
  kLog.Info("Offered " + path);
  // True means the path was handed over, whatever the page then does with it.
  return true;
}

}  // namespace Engine
