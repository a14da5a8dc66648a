/*
 * Changes rotation, colour or offset of points not yet stamped, in the lists PointType selects.
 * The colour and offset nodes treat each point by itself through ForEachUncopiedToCanvasPoint.
 * Alignment needs neighbouring points, so it walks the lists itself, from the newest point back to
 * the first stamped one.
 */
#include "painting/brush/filters/properties/point_filters.h"

#include <cmath>

#include "engine/core/random.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Tools::Filters {

void PaintingFilterAlignAlongPath::Describe(NodeSchema<PaintingFilterAlignAlongPath>& s) {
  DescribePointType(s);
  s.Setting("AngleAdd", &PaintingFilterAlignAlongPath::AngleAdd);
}

bool PaintingFilterAlignAlongPath::FilterBody(PaintingBrushContext& context) {
  // Each point faces its later neighbour. For (0,0), (10,0), (10,10) and AngleAdd 0, the walk
  // gives the middle point 90 degrees, copies that to the last one and gives the first 0. A lone
  // unstamped point keeps its rotation, as the walk never computes a direction for it.
  auto align = [this](PointList& list) {
    PointNode* later = nullptr;
    for (PointNode* e = list.Last(); e && e->Value().Status != PaintingPointStatus::CopiedToCanvas;
         e = e->Previous()) {
      if (later) {
        Engine::Vector2 d = later->Value().Position - e->Value().Position;
        // The factor turns the radians of atan2 into degrees, the unit of AngleAdd.
        e->Value().Rotation = std::atan2(d.y, d.x) * 57.29578f + AngleAdd;
        // The list's last point has no later neighbour: it follows its predecessor.
        if (!later->Next()) later->Value().Rotation = e->Value().Rotation;
      }
      later = e;
    }
  };
  if (HasFlag(PointType, PaintingPointType::InterpolatedPoint)) align(context.Points());
  if (HasFlag(PointType, PaintingPointType::BasePoint)) align(context.BasePoints());
  return true;
}

void PaintingFilterBindColorToScale::Describe(NodeSchema<PaintingFilterBindColorToScale>& s) {
  DescribePointType(s);
  s.Setting("ChangeType", &PaintingFilterBindColorToScale::ChangeType);
}

bool PaintingFilterBindColorToScale::FilterBody(PaintingBrushContext& context) {
  // The member ChangeType hides the enum of that name, so the type needs its Filters qualifier
  // here; in the case labels, lookup before :: passes over the member.
  const Filters::ChangeType type = ChangeType;
  context.ForEachUncopiedToCanvasPoint(PointType, [type](PaintingPoint& p) {
    PaintingPointColor& c = p.PointColor;
    switch (type) {
      case ChangeType::Red: c.SetR(p.Scale); break;
      case ChangeType::Green: c.SetG(p.Scale); break;
      case ChangeType::Blue: c.SetB(p.Scale); break;
      case ChangeType::Alpha: c.SetAlpha(p.Scale); break;
      case ChangeType::Hue: c.SetH(p.Scale); break;
      case ChangeType::Saturation: c.SetS(p.Scale); break;
      case ChangeType::Value: c.SetV(p.Scale); break;
    }
  });
  return true;
}

void PaintingFilterMoveToRandomOffset::Describe(NodeSchema<PaintingFilterMoveToRandomOffset>& s) {
  DescribePointType(s);
  s.Setting("Radius", &PaintingFilterMoveToRandomOffset::Radius)
      .Setting("MultiplyToBrushSize", &PaintingFilterMoveToRandomOffset::MultiplyToBrushSize);
}

bool PaintingFilterMoveToRandomOffset::FilterBody(PaintingBrushContext& context) {
  // Radius 50 on a line of scale 0.5 gives 25 with the flag set and 50 without.
  float radius = MultiplyToBrushSize ? Radius * context.LineConfig().scale : Radius;
  // Each point draws its own displacement, which adds to the Offset it already has.
  context.ForEachUncopiedToCanvasPoint(
      PointType, [radius](PaintingPoint& p) { p.Offset += Engine::Random::InsideUnitCircle() * radius; });
  return true;
}

}  // namespace FernHall::Games::Painting::Tools::Filters
