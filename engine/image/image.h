#pragma once
// engine/image: PNG and JPEG codecs for 8-bit RGB and RGBA images.
#include "engine/image/image_data.h"
#include "engine/image/image_decoder.h"
#include "engine/image/jpeg_codec.h"
#include "engine/image/png_codec.h"
#include "engine/image/rgba_pixels.h"
