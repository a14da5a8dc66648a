#pragma once
// The bookkeeping nodes: they copy input points to the drawable list, drop
// repeated or too close input, set the statuses the renderer acts on and
// trim what is no longer needed. They draw nothing and keep no state.
#include "painting/brush/filters/point_type_filter.h"
#include "painting/brush/graph/node_registry.h"
#include "painting/brush/painting_brush_properties.h"

namespace FernHall::Games::Painting::Tools::Filters::ChangePoint {

// At which moment of a stroke a node acts (bit flags).
enum class PointState : int {
  FirstPoint = 1,
  MiddlePoints = 2,
  LastPoint = 4,
};

#define MARROWFEN_CHANGE_POINT_FILTER(Name)                \
  class Name : public PaintingFilterWithNextNode {          \
   public:                                                  \
    static void Describe(NodeSchema<Name>&) {}              \
                                                            \
   protected:                                               \
    bool FilterBody(PaintingBrushContext& context) override; \
  };

// Appends a pooled copy of the newest base point to Points.
MARROWFEN_CHANGE_POINT_FILTER(PaintingFilterCloneLastBasePointToPoints)
// The line's first input point: Temporary while alone, then ReadyToApply.
MARROWFEN_CHANGE_POINT_FILTER(PaintingFilterDrawFirstPoint)
// Removes the trailing run of Temporary points of Points.
MARROWFEN_CHANGE_POINT_FILTER(PaintingFilterRemoveAllTempPoints)
// Drops the newest input position when it repeats the one before; ends the pass.
MARROWFEN_CHANGE_POINT_FILTER(PaintingFilterRemoveDuplicateLastInputPositions)
// Marks the newest base point ReadyToApply.
MARROWFEN_CHANGE_POINT_FILTER(PaintingFilterSetLastPointReadyToApply)
// Marks the unstamped tail of Points ReadyToApply.
MARROWFEN_CHANGE_POINT_FILTER(PaintingFilterSetReadyAllPointsExceptLast)

#undef MARROWFEN_CHANGE_POINT_FILTER

// Ends the pass, dropping the newest drawable point, when the two newest
// input positions are closer than the spacing.
class PaintingFilterIgnorePositionsCloseThanSpacing : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterIgnorePositionsCloseThanSpacing>& s);
  PaintingSpacingProperty Spacing;

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Trims the leading run of stamped points of the selected lists, keeping the newest.
class PaintingFilterRemoveAppliedPointsExceptLast : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterRemoveAppliedPointsExceptLast>& s);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Sets the alpha of every unstamped point of the selected lists.
class PaintingFilterSetFixedAlpha : public PaintingPointTypeFilter {
 public:
  static void Describe(NodeSchema<PaintingFilterSetFixedAlpha>& s);
  float Alpha = 0;  // 0..1

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

// Sets the newest base point's status on the passes PointState selects.
class PaintingFilterSetLastBasePointStatus : public PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<PaintingFilterSetLastBasePointStatus>& s);
  PaintingPointStatus PointStatus = PaintingPointStatus::ReadyToApply;
  ChangePoint::PointState PointState = static_cast<ChangePoint::PointState>(7);

 protected:
  bool FilterBody(PaintingBrushContext& context) override;
};

}  // namespace FernHall::Games::Painting::Tools::Filters::ChangePoint

namespace FernHall::Games::Painting::Tools {
template <>
struct EnumInfo<Filters::ChangePoint::PointState> {
  using E = Filters::ChangePoint::PointState;
  static constexpr bool flags = true;
  static constexpr EnumTable<E, 3> table{
      "PointState", {{"FirstPoint", E::FirstPoint}, {"MiddlePoints", E::MiddlePoints}, {"LastPoint", E::LastPoint}}};
};
}  // namespace FernHall::Games::Painting::Tools
