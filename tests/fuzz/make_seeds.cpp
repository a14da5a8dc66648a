// Writes a few small PNG and JPEG files as the fuzzer's starting corpus.
#include <fstream>
#include <string>

#include "engine/image/image.h"

// Crosses two channel counts with three sizes, so six images go out as seed0 to seed5, each in
// both formats. The folder in argv[1] must already exist, since ofstream creates none.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string dir = argv[1];
  int n = 0;
  for (int channels : {3, 4})
    for (int size : {1, 7, 33}) {
      Engine::ImageData img;
      img.width = size;
      img.height = size + 2;
      img.channels = channels;
      img.pixels.resize(img.RowBytes() * img.height);
      // The cast keeps the low eight bits, so byte 7 is 259 and is stored as 3.
      for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 37);
      auto png = Engine::PngCodec::Encode(img);
      auto jpg = Engine::JpegCodec::Encode(img, 80);
      // Binary mode keeps newline translation from altering the encoded bytes.
      std::ofstream(dir + "/seed" + std::to_string(n) + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
      std::ofstream(dir + "/seed" + std::to_string(n) + ".jpg", std::ios::binary)
          .write(reinterpret_cast<const char*>(jpg.data()), std::streamsize(jpg.size()));
      ++n;
    }
  return 0;
}
