/*
 * Runs one brush node over a line: the body decides whether the successor runs, and the recursion
 * unwinds through the finalizers.
 */
#include "painting/brush/graph/painting_filter.h"

#include "engine/core/log.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters {

void PaintingFilterWithNextNode::Apply(PaintingBrushContext& brushLineContext) {
  // With both point lists empty this just warns; the body still runs and has to handle an empty
  // context.
  if (brushLineContext.Points().Count() == 0 && brushLineContext.BasePoints().Count() == 0)
    Engine::Log::Warning("No points in brush context");
  if (FilterBody(brushLineContext)) RunNextFilter(brushLineContext);
  FilterFinalizer(brushLineContext);
}

void PaintingFilterWithNextNode::RunNextFilter(PaintingBrushContext& brushContext) {
  if (auto* next = NextFilter.Get()) next->Apply(brushContext);
}

}  // namespace FernHall::Games::Painting::Tools::Filters
