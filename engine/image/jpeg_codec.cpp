/*
 * Converts between JPEG bytes and ImageData through libjpeg. The library reports fatal errors
 * through a callback that must not return, so Decode and Encode each set a jump point first, and
 * OnJpegError stores the message and jumps back there to clean up. Both work one scanline at a
 * time and flip the row order on the way.
 */
#include "engine/image/jpeg_codec.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>

namespace Engine {

namespace {

// The manager has to stay the first member: libjpeg holds only a pointer to it, which OnJpegError
// casts back to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = "unknown error";
};

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  longjmp(error->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}  // warnings and traces stay quiet

}  // namespace

bool JpegCodec::IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool JpegCodec::Decode(std::span<const uint8_t> bytes, ImageData& out, std::string& error) {
  // Emptied up front and filled only at the very end, so a failed decode never leaves a partial
  // image.
  out = ImageData{};
  if (!IsJpeg(bytes)) {
    error = "not a JPEG file";
    return false;
  }
  jpeg_decompress_struct info{};
  JpegError jerr;
  info.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = OnJpegError;
  jerr.manager.emit_message = OnJpegMessage;
  ImageData image;
  // Set before the decompressor is created, because creation can already raise an error. The
  // zeroed `info` lets the destroy call cope with that case.
  if (setjmp(jerr.jump)) {
    jpeg_destroy_decompress(&info);
    error = jerr.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  // Checked on the header alone, before the pixel buffer is sized, so a tiny file that states huge
  // dimensions costs no such allocation. The product is taken in 64 bits to avoid overflow.
  if (info.image_width > unsigned(kMaxDimension) || info.image_height > unsigned(kMaxDimension) ||
      int64_t(info.image_width) * info.image_height > kMaxPixels) {
    std::snprintf(jerr.message, sizeof(jerr.message), "image too large (%ux%u)", info.image_width, info.image_height);
    longjmp(jerr.jump, 1);
  }
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    std::snprintf(jerr.message, sizeof(jerr.message), "unsupported colour layout");
    longjmp(jerr.jump, 1);
  }
  image.width = int(info.output_width);
  image.height = int(info.output_height);
  image.channels = 3;
  image.pixels.resize(image.RowBytes() * size_t(image.height));
  // Each read advances output_scanline, which ends the loop. With a height of 4, scanline 0 goes
  // to row 3.
  while (info.output_scanline < info.output_height) {
    // Scanlines arrive top-down; store them bottom-up.
    JSAMPROW row = image.Row(image.height - 1 - int(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  // A truncated file is padded by libjpeg with a warning; count it as corrupt.
  bool damaged = jerr.manager.num_warnings > 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (damaged) {
    error = "file is truncated or damaged";
    return false;
  }
  out = std::move(image);
  return true;
}

std::vector<uint8_t> JpegCodec::Encode(const ImageData& image, int quality) {
  // Stays empty, as the sign of failure, for an empty image, another channel count or too few
  // pixel bytes.
  std::vector<uint8_t> out;
  if (image.Empty() || (image.channels != 3 && image.channels != 4) ||
      image.pixels.size() < image.RowBytes() * size_t(image.height))
    return out;
  jpeg_compress_struct info{};
  JpegError jerr;
  info.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = OnJpegError;
  jerr.manager.emit_message = OnJpegMessage;
  // libjpeg allocates this buffer and leaves it to the caller, so both the error path and the
  // normal path free it.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(jerr.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(image.width);
  info.image_height = JDIMENSION(image.height);
  info.input_components = image.channels;
  info.in_color_space = image.channels == 4 ? JCS_EXT_RGBA : JCS_RGB;  // alpha is dropped
  // The defaults depend on in_color_space, so that has to be set before this call.
  jpeg_set_defaults(&info);
  // Quality is held to 1 to 100: 0 becomes 1 and 150 becomes 100.
  jpeg_set_quality(&info, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.Row(image.height - 1 - int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer and its size are final only once compression has finished, so the copy has to wait
  // until here.
  out.assign(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace Engine
