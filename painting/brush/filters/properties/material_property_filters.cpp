/*
 * Adjusts unstamped points by way of their materials. One node shifts the tile texture when a line
 * starts, the other copies the main texture's dimensions into the point's size. Both walk the
 * lists chosen by PointType through ForEachUncopiedToCanvasPoint and return true even when they
 * change nothing.
 */
#include "painting/brush/filters/properties/material_property_filters.h"

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters {

namespace Randomizers {

void PaintingFilterRandomTileTexOffsetOnBegining::Describe(NodeSchema<PaintingFilterRandomTileTexOffsetOnBegining>& s) {
  DescribePointType(s);
}

bool PaintingFilterRandomTileTexOffsetOnBegining::FilterBody(PaintingBrushContext& context) {
  const PointNode* first = context.BasePoints().First();
  // Both the pass and the oldest base point must belong to the line's start; otherwise the offsets
  // stay as they are.
  if (!context.IsFirstPointInLine || !first || !first->Value().IsFirstBasePointFromInput()) return true;
  // Drawn once, outside the loop, so that all points visited share the same offset.
  float x = Engine::Random::Value() * 100;
  float y = Engine::Random::Value() * 100;
  const Engine::Vector2 offset{x, y};
  context.ForEachUncopiedToCanvasPoint(PointType, [&offset](PaintingPoint& p) {
    if (Engine::Material* m = p.Material.Get()) m->SetTextureOffset("_TileTex", offset);
  });
  return true;
}

}  // namespace Randomizers

namespace PropertyBinders {

void PaintingFilterBindSizeToSourceTexture::Describe(NodeSchema<PaintingFilterBindSizeToSourceTexture>& s) {
  DescribePointType(s);
}

bool PaintingFilterBindSizeToSourceTexture::FilterBody(PaintingBrushContext& context) {
  context.ForEachUncopiedToCanvasPoint(PointType, [](PaintingPoint& p) {
    Engine::Material* m = p.Material.Get();
    Engine::Texture* t = m ? m->MainTexture() : nullptr;
    // A 256 by 128 texture gives a Size of (256, 128), replacing the earlier size.
    if (t) p.Size = {float(t->Width()), float(t->Height())};
  });
  return true;
}

}  // namespace PropertyBinders

}  // namespace FernHall::Games::Painting::Tools::Filters
