// The image asset types: "Texture" (Texture2D) and "Sprite" (the whole
// image as one sprite, pivot at its centre, 100 pixels per unit).
#include "engine/assets/detail/builtin_types.h"

#include "engine/assets/asset_types.h"
#include "engine/assets/resource_location.h"
#include "engine/image/image_decoder.h"
#include "engine/image/rgba_pixels.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace Engine::detail {
namespace {

// Decodes on the worker into a texture nobody else sees yet; the decoder's
// error text goes to the handle, so a bad image gives one log line.
std::shared_ptr<Texture2D> DecodeTexture(const AssetSource& src, std::string& error) {
  ImageData image;
  if (!ImageDecoder::Decode(src.Bytes(), image, error)) return nullptr;
  auto format = image.channels == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32;
  auto texture = std::make_shared<Texture2D>(image.width, image.height, format);
  ExpandToRgba32(image, texture->PixelData());
  texture->MarkChanged();
  texture->SetName(StemOf(src.location ? src.location->file : src.path));
  return texture;
}

}  // namespace

void RegisterImageTypes() {
  AssetTypes::Register<Texture2D>("Texture", [](const AssetSource& src) {
    std::string error;
    auto texture = DecodeTexture(src, error);
    return texture ? Decoded<Texture2D>::Ok(texture) : Decoded<Texture2D>::Fail(error);
  });
  AssetTypes::Register<Sprite>("Sprite", [](const AssetSource& src) {
    std::string error;
    auto texture = DecodeTexture(src, error);
    if (!texture) return Decoded<Sprite>::Fail(error);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    // Sprites are engine objects that scenes refer to: made on the main thread.
    return Decoded<Sprite>::OnMainThread([texture](std::string&) {
      Rect rect(0, 0, float(texture->Width()), float(texture->Height()));
      std::shared_ptr<Sprite> sprite(Sprite::Create(texture, rect, Vector2(0.5f, 0.5f), 100.0f));
      if (sprite) sprite->SetName(texture->Name());
      return sprite;
    });
  });
}

}  // namespace Engine::detail
