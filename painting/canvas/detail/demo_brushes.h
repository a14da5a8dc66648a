#pragma once
// Plain brushes for the canvas demo scene: a round stamp brush built from
// the brush engine's own spacing, status and colour filters, and a bucket
// whose last pass stamps the whole canvas confined to the region the tap
// began in. Their two drawing nodes ("Demo/Stamp", "Demo/RegionFill") are
// registered with the node registry so the brushes load from JSON like any
// other brush.
#include <memory>

#include "painting/brush/painting_brush.h"

namespace FernHall::Games::Painting::detail {

std::shared_ptr<Tools::PaintingBrush> MakeDemoStampBrush();
std::shared_ptr<Tools::PaintingBrush> MakeDemoBucketBrush();

}  // namespace FernHall::Games::Painting::detail
