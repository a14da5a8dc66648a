#pragma once
// Base of the nodes that change the not yet stamped points of the lists their
// PointType selects (InterpolatedPoint: Points, BasePoint: BasePoints).
#include "painting/brush/graph/node_registry.h"

namespace FernHall::Games::Painting::Tools::Filters {

class PaintingPointTypeFilter : public PaintingFilterWithNextNode {
 public:
  PaintingPointType PointType = static_cast<PaintingPointType>(3);  // both lists

 protected:
  // Adds the PointType setting to a derived node's schema.
  template <class T>
  static void DescribePointType(NodeSchema<T>& s) {
    s.Setting("PointType", static_cast<PaintingPointType T::*>(&PaintingPointTypeFilter::PointType));
  }
};

}  // namespace FernHall::Games::Painting::Tools::Filters
