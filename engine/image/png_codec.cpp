/*
 * Reads and writes PNG data in memory, flipping between the file's top-down rows and ImageData's
 * bottom-up rows. Decode uses libpng's simplified reader and hands over its result only once it is
 * complete. Encode uses the lower-level writer, whose callbacks append to a vector and whose
 * errors jump back into Encode for cleanup.
 */
#include "engine/image/png_codec.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <string>

namespace Engine {

namespace {

// libpng reports errors through a callback that must not return; we keep its
// message and jump back to the setjmp in the calling function.
struct PngErrorState {
  char message[256] = "unknown error";
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  if (state) std::snprintf(state->message, sizeof(state->message), "%s", message ? message : "error");
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng hands over the file in pieces; the io pointer is the vector Encode registered, so they
// join up in order.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// With a null flush callback libpng would use its default one, which treats the io pointer as a
// FILE.
void FlushNothing(png_structp) {}

}  // namespace

bool PngCodec::IsPng(std::span<const uint8_t> bytes) {
  // The length test must come first, since the signature check reads eight bytes.
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool PngCodec::Decode(std::span<const uint8_t> bytes, ImageData& out, std::string& error) {
  out = ImageData{};
  if (!IsPng(bytes)) {
    error = "not a PNG file";
    return false;
  }
  // libpng's simplified reader keeps its error jumps inside libpng, converts
  // every colour type and bit depth, and writes rows bottom-up when given a
  // negative stride.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message[0] ? image.message : "unreadable PNG header";
    png_image_free(&image);
    return false;
  }
  // The size is checked before the buffer is allocated, and the 64-bit product cannot wrap.
  // 16384x4096 is exactly kMaxPixels and passes; 16384x16384 passes the side limits but not the
  // pixel limit.
  if (image.width == 0 || image.height == 0 || image.width > unsigned(kMaxDimension) ||
      image.height > unsigned(kMaxDimension) || int64_t(image.width) * image.height > kMaxPixels) {
    error = "unsupported size " + std::to_string(image.width) + "x" + std::to_string(image.height);
    png_image_free(&image);
    return false;
  }
  bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  ImageData decoded;
  decoded.width = int(image.width);
  decoded.height = int(image.height);
  decoded.channels = alpha ? 4 : 3;
  decoded.pixels.resize(decoded.RowBytes() * size_t(decoded.height));
  // A negative stride starts at the last row of the buffer: file row 0 (the
  // top) lands in our top row.
  png_int_32 stride = -png_int_32(decoded.RowBytes());
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), stride, nullptr)) {
    error = image.message[0] ? image.message : "damaged PNG data";
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  out = std::move(decoded);
  return true;
}

std::vector<uint8_t> PngCodec::Encode(const ImageData& image, const PngEncodeOptions& options) {
  std::vector<uint8_t> out;
  if (image.Empty() || (image.channels != 3 && image.channels != 4) ||
      image.pixels.size() < image.RowBytes() * size_t(image.height))
    return out;
  PngErrorState errorState;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errorState, OnPngError, OnPngWarning);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  // Built before the setjmp, because an error jump past a vector's construction would skip its
  // destructor.
  std::vector<png_const_bytep> rows(size_t(image.height));
  // setjmp returns 0 at first and nonzero after an error, so a failed allocation and a later
  // libpng error share this cleanup, and partly written bytes are dropped.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    out.clear();
    return out;
  }
  out.reserve(image.pixels.size() / 4);
  png_set_write_fn(png, &out, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, image.width, image.height, 8,
               image.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, options.compressionLevel < 0 ? 0 : (options.compressionLevel > 9 ? 9 : options.compressionLevel));
  // SUB stores each byte as its difference from the pixel to the left, so flat areas become runs
  // of zeros, which suit Z_RLE.
  if (options.subFilterOnly) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  if (options.runLengthOnly) png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  // For height 3, rows[0] points at Row(2), the top row.
  for (int y = 0; y < image.height; ++y) rows[size_t(y)] = image.Row(image.height - 1 - y);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace Engine
