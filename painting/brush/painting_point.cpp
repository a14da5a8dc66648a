/*
 * Copies values between pooled points and formats points as text for logging.
 */
#include "painting/brush/painting_point.h"

#include <sstream>

namespace FernHall::Games::Painting::Tools {

// A value that matches no enumerator, such as the combination 6, falls through to "Unknown".
const char* ToString(PaintingPointStatus status) {
  switch (status) {
    case PaintingPointStatus::NotSet: return "NotSet";
    case PaintingPointStatus::PositionSet: return "PositionSet";
    case PaintingPointStatus::Temporary: return "Temporary";
    case PaintingPointStatus::ReadyToApply: return "ReadyToApply";
    case PaintingPointStatus::CopiedToCanvas: return "CopiedToCanvas";
    case PaintingPointStatus::NotCopiedToCanvas: return "NotCopiedToCanvas";
  }
  return "Unknown";
}

void PaintingPoint::CopyFrom(const PaintingPoint& anotherPoint) {
  Position = anotherPoint.Position;
  CopyAllExceptPosition(anotherPoint);
}

// The flag and raw id are copied together, so a copy of a base point counts as one until the
// caller clears IsBasePoint. A new field belongs here and in Reset, or reused nodes would keep an
// old value. Both points end up referring to the same material.
void PaintingPoint::CopyAllExceptPosition(const PaintingPoint& anotherPoint) {
  Velocity = anotherPoint.Velocity;
  Rotation = anotherPoint.Rotation;
  Status = anotherPoint.Status;
  Scale = anotherPoint.Scale;
  Offset = anotherPoint.Offset;
  IsBasePoint = anotherPoint.IsBasePoint;
  basePointId = anotherPoint.basePointId;
  Time = anotherPoint.Time;
  Size = anotherPoint.Size;
  Material = anotherPoint.Material;
  PointColor.CopyFrom(anotherPoint.PointColor);
}

std::string PaintingPoint::ToString() const {
  std::ostringstream o;
  // The raw id and the filtered one are both printed: a clone of input point 7 shows basePointId=7
  // and BasePointId=-1.
  o << std::boolalpha << "[Point: Pos=" << Position << ", Sz=" << Size << ", Vlcty=" << Velocity
    << ", Rot=" << Rotation << ", Scale=" << Scale << ", Time=" << Time
    << ", Status=" << Tools::ToString(Status) << ", basePointId=" << basePointId
    << ", IsBasePoint=" << IsBasePoint << ", BasePointId=" << BasePointId()
    << ", IsFirstBasePointFromInput=" << IsFirstBasePointFromInput() << ", Offset=" << Offset << "]";
  return o.str();
}

}  // namespace FernHall::Games::Painting::Tools
