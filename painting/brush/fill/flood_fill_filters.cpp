/*
 * Turns a fill line into a single stamp for the nodes downstream. Both filters empty the line's
 * base points on each pass that has any, and add their stamp only on the line's last pass.
 * Returning false on the earlier passes ends them there, so nothing is drawn before the line
 * closes.
 */
#include "painting/brush/fill/flood_fill_filters.h"

#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters {

namespace {
void RemoveAllBasePoints(PaintingBrushContext& context) {
  while (context.BasePoints().Count() > 0) context.RemoveLastBaseNodePointAndReturnToPull();
}
}  // namespace

bool PaintingFilterFloodFill::FilterBody(PaintingBrushContext& context) {
  RemoveAllBasePoints(context);
  if (!context.IsLastPointInLine) return false;
  IPaintingCanvas* canvas = context.Canvas();
  PointNode* node = PaintingBrushContext::GetPointNode();
  PaintingPoint& p = node->Value();
  // Position and size come from the canvas, not the tap, so the stamp covers the whole page
  // wherever the line began.
  p.Position = canvas->position();
  p.Status = PaintingPointStatus::ReadyToApply;
  p.Size = canvas->canvasSize();
  p.Scale = 1;
  p.PointColor.CopyFrom(context.LineConfig().pointColor);
  context.Points().AddLast(node);
  return true;
}

bool PaintingFilterFloodFillAnimated::FilterBody(PaintingBrushContext& context) {
  // A pass without input (a paused fill whose line is still open) has no
  // tap to read: it ends here and changes nothing.
  const PointNode* last = context.BasePoints().Last();
  if (!last) return false;
  // Copied out first, because removing the base points gives their nodes back to the pool.
  const Engine::Vector2 position = last->Value().Position;
  const Engine::Vector2 size = last->Value().Size;
  RemoveAllBasePoints(context);
  if (!context.IsLastPointInLine) return false;
  PointNode* node = PaintingBrushContext::GetPointNode();
  PaintingPoint& p = node->Value();
  p.Position = position;
  p.Size = size;
  p.Status = PaintingPointStatus::ReadyToApply;
  // At scale 0 the stamp has no extent until a downstream node raises it.
  p.Scale = 0;
  context.Points().AddLast(node);
  return true;
}

void RegisterFillPaintingNodes(PaintingNodeRegistry& r) {
  r.Register<PaintingFilterFloodFill>("PaintingFilterFloodFill", "Predefined Regions/FloodFillRegion");
  r.Register<PaintingFilterFloodFillAnimated>("PaintingFilterFloodFillAnimated",
                                              "Predefined Regions/FloodFillRegionAnimated");
}

}  // namespace FernHall::Games::Painting::Tools::Filters
