/*
 * Steers a brush pass into one of two sub-graphs. Each Apply tests one condition (a setting, the
 * canvas's default background or the context's end-of-line flag) and hands the same context on
 * through RunBranch. The Describe functions register both branches as links under the names Yes
 * and No, and the switch node's flag as a setting.
 */
#include "painting/brush/filters/conditions/condition_filters.h"

#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter {

namespace {
void RunBranch(const Engine::Ref<IPaintingFilter>& branch, PaintingBrushContext& context) {
  if (auto* f = branch.Get()) f->Apply(context);
}
}  // namespace

void PaintingFilterYesNo::Apply(PaintingBrushContext& brushLineContext) {
  RunBranch(m_isYes ? Yes : No, brushLineContext);
}

void PaintingFilterYesNo::Describe(NodeSchema<PaintingFilterYesNo>& s) {
  s.Setting("m_isYes", &PaintingFilterYesNo::m_isYes)
      .Link("Yes", &PaintingFilterYesNo::Yes)
      .Link("No", &PaintingFilterYesNo::No);
}

void PaintingFilterIsDefaultColorOpaque::Apply(PaintingBrushContext& brushLineContext) {
  // The comparison is exact: an alpha of 0.999 already takes the No branch.
  bool opaque = brushLineContext.Canvas()->defaultBGColor().a == 1.0f;
  RunBranch(opaque ? Yes : No, brushLineContext);
}

void PaintingFilterIsDefaultColorOpaque::Describe(NodeSchema<PaintingFilterIsDefaultColorOpaque>& s) {
  s.Link("Yes", &PaintingFilterIsDefaultColorOpaque::Yes).Link("No", &PaintingFilterIsDefaultColorOpaque::No);
}

void PaintingFilterIsLastPointInLine::Apply(PaintingBrushContext& brushLineContext) {
  RunBranch(brushLineContext.IsLastPointInLine ? Yes : No, brushLineContext);
}

void PaintingFilterIsLastPointInLine::Describe(NodeSchema<PaintingFilterIsLastPointInLine>& s) {
  s.Link("Yes", &PaintingFilterIsLastPointInLine::Yes).Link("No", &PaintingFilterIsLastPointInLine::No);
}

}  // namespace FernHall::Games::Painting::Tools::Filters::MaterialFilter
