/*
 * Ties the page type's name to the decoder registered for it; calling it again changes nothing.
 */
#include "painting/canvas/painting_page_config.h"

#include "engine/assets/asset_types.h"
#include "painting/canvas/detail/page_config_decoder.h"

namespace FernHall::Games::Painting {

void PaintingPageConfig::RegisterAssetType() {
  if (Engine::AssetTypes::IsRegistered(AssetTypeName)) return;
  Engine::AssetTypes::Register<PaintingPageConfig>(AssetTypeName, &detail::DecodePageConfig);
}

}  // namespace FernHall::Games::Painting
