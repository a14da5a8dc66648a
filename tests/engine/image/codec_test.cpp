/*
 * Runs small generated images through the PNG and JPEG codecs and compares what comes back,
 * exactly for PNG and within a tolerance for JPEG. Images hold their rows bottom-up while files
 * hold them top-down, so several checks are built to expose a missing row flip. The rest feeds
 * damaged files to the decoder and mismatched image data to the encoders, which must report
 * failure through a false result or empty output.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "engine/image/image.h"

namespace {

using Engine::ImageData;

// A small image with a different colour in every pixel, so flips and channel
// swaps show up.
ImageData Pattern(int w, int h, int channels) {
  ImageData img;
  img.width = w;
  img.height = h;
  img.channels = channels;
  // RowBytes can only be right once width and channels are set, so the buffer is sized last.
  img.pixels.resize(img.RowBytes() * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.Row(y) + x * channels;
      // The cast wraps modulo 256 in larger patterns: x = 15 gives 600, stored as 88. Neighbouring
      // pixels still differ.
      p[0] = uint8_t(x * 40);
      p[1] = uint8_t(y * 40);
      p[2] = uint8_t(200 - x * 10);
      if (channels == 4) p[3] = uint8_t(255 - y * 30);
    }
  return img;
}

TEST(PngCodec, RoundTripsRgbAndRgbaExactly) {
  for (int channels : {3, 4}) {
    ImageData in = Pattern(5, 4, channels);
    // Both channel counts matter, since the decoder must return the count that was encoded and not
    // widen RGB to RGBA.
    auto bytes = Engine::PngCodec::Encode(in);
    ASSERT_FALSE(bytes.empty());
    ImageData out;
    std::string error;
    ASSERT_TRUE(Engine::PngCodec::Decode(bytes, out, error)) << error;
    EXPECT_EQ(out.width, 5);
    EXPECT_EQ(out.height, 4);
    EXPECT_EQ(out.channels, channels);
    EXPECT_EQ(out.pixels, in.pixels);
  }
}

TEST(PngCodec, FileRowsRunTopDown) {
  // Row 0 of an image is its bottom; the file must start with the top row.
  ImageData in = Pattern(3, 2, 4);
  auto bytes = Engine::PngCodec::Encode(in);
  // The file is read with libpng directly, because a flip missing from both Encode and Decode
  // would cancel out in a round trip. libpng requires the version field to be set before reading
  // begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> raw(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng use tightly packed rows in file order, so raw starts with the
  // top row.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr));
  EXPECT_EQ(0, std::memcmp(raw.data(), in.Row(1), in.RowBytes()));
  EXPECT_EQ(0, std::memcmp(raw.data() + in.RowBytes(), in.Row(0), in.RowBytes()));
}

TEST(PngCodec, DefaultSettingsStayLosslessAtEveryLevel) {
  ImageData in = Pattern(16, 16, 4);
  for (int level : {0, 1, 6, 9})
    for (bool sub : {true, false}) {
      // The compression level and the two flags may change the size of the file but never its
      // pixels.
      auto bytes = Engine::PngCodec::Encode(in, {level, sub, sub});
      ImageData out;
      std::string error;
      ASSERT_TRUE(Engine::PngCodec::Decode(bytes, out, error)) << level << " " << error;
      EXPECT_EQ(out.pixels, in.pixels);
    }
}

TEST(JpegCodec, RoundTripIsCloseAndDropsAlpha) {
  // Dark bottom half, bright top half: grey levels survive JPEG well, and a
  // missing row flip would swap the halves.
  ImageData in;
  in.width = 16;
  in.height = 16;
  in.channels = 4;
  in.pixels.resize(in.RowBytes() * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t v = y < 8 ? 30 : 220;
      uint8_t* p = in.Row(y) + x * 4;
      p[0] = p[1] = p[2] = v;
      p[3] = 10;  // alpha must not leak into the colour
    }
  auto bytes = Engine::JpegCodec::Encode(in, 100);
  ASSERT_FALSE(bytes.empty());
  ImageData out;
  std::string error;
  ASSERT_TRUE(Engine::JpegCodec::Decode(bytes, out, error)) << error;
  ASSERT_EQ(out.channels, 3);
  ASSERT_EQ(out.width, 16);
  ASSERT_EQ(out.height, 16);
  // The largest error over all channels is kept, so one bad pixel cannot hide in an average.
  // Swapped halves would give about 220 - 30 = 190. The decoded side steps by 3 bytes and the
  // source by 4, because alpha is gone.
  int worst = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(int(out.Row(y)[x * 3 + c]) - int(in.Row(y)[x * 4 + c])));
  EXPECT_LE(worst, 6);
}

TEST(ImageDecoder, RefusesFilesThatAreNotImages) {
  ImageData good = Pattern(8, 8, 4);
  auto png = Engine::PngCodec::Encode(good);
  auto jpg = Engine::JpegCodec::Encode(good, 90);
  auto cut = [](std::vector<uint8_t> v, size_t n) {
    // The min keeps resize from growing a short file with zero bytes.
    v.resize(std::min(n, v.size()));
    return v;
  };
  auto corrupt = [](std::vector<uint8_t> v) {
    // The PNG signature and header chunk fill the first 33 bytes and the end chunk the last 12.
    // Sparing both leaves a file that looks whole, so the damage has to be found in the data
    // between them.
    for (size_t i = 40; i < v.size() - 12; ++i) v[i] ^= 0x5A;
    return v;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"png signature only", cut(png, 8)},
      {"png cut in the header", cut(png, 20)},
      {"png cut in the data", cut(png, png.size() - 20)},
      {"png with damaged data", corrupt(png)},
      {"jpeg markers only", cut(jpg, 4)},
      {"jpeg cut in the data", cut(jpg, jpg.size() / 2)},
  };
  for (auto& c : cases) {
    // The output starts with a valid picture, so the Empty check proves that a failed Decode
    // clears it and leaves no stale pixels.
    ImageData out = Pattern(2, 2, 3);
    std::string error;
    EXPECT_FALSE(Engine::ImageDecoder::Decode(c.bytes, out, error)) << c.name;
    EXPECT_TRUE(out.Empty()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(PngCodec, RefusesImageDataThatDoesNotMatchItsSize) {
  ImageData bad = Pattern(4, 4, 4);
  // A 4x4 RGBA image needs 64 bytes. With only 10 present, the encoders must refuse before reading
  // past the buffer.
  bad.pixels.resize(10);
  EXPECT_TRUE(Engine::PngCodec::Encode(bad).empty());
  EXPECT_TRUE(Engine::JpegCodec::Encode(bad).empty());
}

}  // namespace
