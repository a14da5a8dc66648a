#include "engine/image/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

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

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->size - reader->offset < length) png_error(png, "file is truncated");
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

}  // namespace

bool PngCodec::IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool PngCodec::Decode(std::span<const uint8_t> bytes, ImageData& out, std::string& error) {
  out = ImageData{};
  if (!IsPng(bytes)) {
    error = "not a PNG file";
    return false;
  }
  PngErrorState errorState;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errorState, OnPngError, OnPngWarning);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  // Objects touched after setjmp live outside it so longjmp leaves them valid.
  ImageData image;
  std::vector<png_bytep> rows;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    error = errorState.message;
    return false;
  }
  png_set_user_limits(png, kMaxDimension, kMaxDimension);
  png_set_chunk_malloc_max(png, 64u << 20);
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  // Everything becomes 8-bit RGB, or RGBA when the file has any alpha.
  bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  int channels = png_get_channels(png, info);
  if (channels != (alpha ? 4 : 3) || png_get_bit_depth(png, info) != 8) png_error(png, "unsupported pixel layout");
  image.width = int(width);
  image.height = int(height);
  image.channels = channels;
  image.pixels.resize(size_t(width) * height * channels);
  rows.resize(height);
  // File rows run top-down; ours bottom-up.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.Row(int(height - 1 - y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out = std::move(image);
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
  std::vector<png_const_bytep> rows(size_t(image.height));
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
  if (options.subFilterOnly) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) rows[size_t(y)] = image.Row(image.height - 1 - y);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace Engine
