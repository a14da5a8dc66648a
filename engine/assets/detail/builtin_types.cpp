/*
 * Registers the engine's own asset types: text is decoded here, images are left to
 * RegisterImageTypes.
 */
#include "engine/assets/detail/builtin_types.h"

#include "engine/assets/asset_types.h"
#include "engine/assets/resource_location.h"
#include "engine/assets/text_asset.h"

namespace Engine::detail {

void RegisterBuiltinTypes() {
  AssetTypes::Register<TextAsset>("Text", [](const AssetSource& src) {
    auto asset = std::make_shared<TextAsset>();
    // A file ui/intro.txt gives the name intro; without a location the full path is used.
    asset->name = StemOf(src.location ? src.location->file : src.path);
    asset->text = std::string(src.Text());
    return Decoded<TextAsset>::Ok(std::move(asset));
  });
  RegisterImageTypes();
}

}  // namespace Engine::detail
