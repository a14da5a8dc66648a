// libFuzzer harness for the image decoders: any byte string must either
// decode to a consistent image or fail with a reason, never crash or leak.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  Engine::ImageData image;
  std::string error;
  for (int decoder = 0; decoder < 3; ++decoder) {
    bool ok = decoder == 0   ? Engine::ImageDecoder::Decode(bytes, image, error)
              : decoder == 1 ? Engine::PngCodec::Decode(bytes, image, error)
                             : Engine::JpegCodec::Decode(bytes, image, error);
    if (ok) {
      size_t expected = size_t(image.width) * size_t(image.height) * size_t(image.channels);
      if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
          image.pixels.size() != expected)
        std::abort();
      // What decodes must encode again.
      if (Engine::PngCodec::Encode(image).empty()) std::abort();
    } else if (!image.Empty() || error.empty()) {
      std::abort();
    }
  }
  return 0;
}
