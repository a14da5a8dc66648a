#pragma once
// PaintingLineConfig: the user's painting choices (brush, colour, spacing,
// scale, pattern texture, region painting), handed to every line begun.
// Lines keep a pointer to the config and read it on every pass, so the
// owner must outlive them.
#include "engine/core/object.h"
#include "painting/brush/painting_point.h"

namespace FernHall::Games::Painting::Tools {

class PaintingBrush;

class PaintingLineConfig {
 public:
  PaintingLineConfig() = default;
  // Independent copy: a new colour with alpha and RGB copied and HSV recomputed.
  PaintingLineConfig(const PaintingLineConfig& other);
  PaintingLineConfig& operator=(const PaintingLineConfig& other);

  // The range a brush works in: painting sets spacing and scale inside it
  // (a fill grows its scale from 0 to 3), and a stroke record with values
  // outside it is refused.
  static constexpr float c_minSpacing = 0.25f, c_maxSpacing = 1024;  // world units
  static constexpr float c_maxScale = 16;

  Engine::Ref<PaintingBrush> brush;                              // brush of every new line
  PaintingPointColor pointColor = PaintingPointColor::White();  // colour given by binders
  float spacing = 1;                                             // world units, Adjustable spacing
  float scale = 1;                                               // brush scale
  Engine::Ref<Engine::Texture2D> texture;                        // pattern texture
  bool paintRegions = false;                                     // region painting
};

}  // namespace FernHall::Games::Painting::Tools
