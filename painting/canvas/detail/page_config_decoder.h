#pragma once
// Decodes a page configuration file (see painting_page_config.h) into a
// PaintingPageConfig: JSON and pictures on the calling (worker) thread,
// textures and sprites in the returned main-thread step.
#include "engine/assets/asset_types.h"
#include "painting/canvas/painting_page_config.h"

namespace FernHall::Games::Painting::detail {

Engine::Decoded<PaintingPageConfig> DecodePageConfig(const Engine::AssetSource& source);

}  // namespace FernHall::Games::Painting::detail
