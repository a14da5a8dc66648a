/*
 * Asks each codec in turn whether the bytes are its own, PNG first, and returns that codec's
 * result; unrecognised input empties `out` and sets `error`.
 */
#include "engine/image/image_decoder.h"

#include "engine/image/jpeg_codec.h"
#include "engine/image/png_codec.h"

namespace Engine {

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, ImageData& out, std::string& error) {
  if (PngCodec::IsPng(bytes)) return PngCodec::Decode(bytes, out, error);
  if (JpegCodec::IsJpeg(bytes)) return JpegCodec::Decode(bytes, out, error);
  out = ImageData{};
  error = bytes.empty() ? "empty file" : "not a PNG or JPEG file";
  return false;
}

}  // namespace Engine
