#pragma once
// PaintingPoint: one point of a stroke, an input position (base point) or a
// point derived from it. Points live in pooled list nodes (see point_list.h)
// and are reset and reused, never freed while the pool lives.
#include <string>

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "painting/brush/painting_point_color.h"

namespace Engine {
class Material;
class Texture2D;
class CommandBuffer;
}  // namespace Engine

namespace FernHall::Games::Painting::Tools {

// A point holds exactly one of the first five values; NotCopiedToCanvas is
// the mask of the statuses before stamping.
enum class PaintingPointStatus : int {
  NotSet = 0,
  PositionSet = 2,
  Temporary = 4,
  ReadyToApply = 8,
  CopiedToCanvas = 16,
  NotCopiedToCanvas = 14,
};

// Used as a mask over the context's lists: BasePoint selects BasePoints,
// InterpolatedPoint selects Points.
enum class PaintingPointType : int {
  BasePoint = 1,
  InterpolatedPoint = 2,
};

enum class BrushPropertyType : int {
  Fixed = 0,
  Adjustable = 1,
};

constexpr bool HasFlag(PaintingPointType mask, PaintingPointType flag) {
  return (static_cast<int>(mask) & static_cast<int>(flag)) != 0;
}
// True when the status has no bit outside NotCopiedToCanvas (NotSet included).
constexpr bool IsNotCopiedToCanvas(PaintingPointStatus s) {
  return (static_cast<int>(s) & ~static_cast<int>(PaintingPointStatus::NotCopiedToCanvas)) == 0;
}
const char* ToString(PaintingPointStatus status);

class PaintingPoint {
 public:
  PaintingPoint() : PointColor(PaintingPointColor::White()) {}
  PaintingPoint(const PaintingPoint&) = delete;
  PaintingPoint& operator=(const PaintingPoint&) = delete;

  Engine::Vector2 Position;          // world position
  Engine::Vector2 Size;              // stamp width and height before Scale, world units
  Engine::Vector2 Offset;            // drawn at Position + Offset
  float Velocity = 0;                // input speed here, world units per second
  float Rotation = 0;                // degrees about the view axis
  float Scale = 0;                   // multiplier of Size (1 for input points)
  float Time = 0;                    // seconds since the line began
  PaintingPointStatus Status = PaintingPointStatus::NotSet;
  Engine::Ref<Engine::Material> Material;  // not owned
  bool IsBasePoint = false;          // true only for points held in BasePoints
  PaintingPointColor PointColor;     // owned; copies copy values

  Engine::Vector2 offsetPosition() const { return Position + Offset; }
  // The raw id for base points, -1 for clones and interpolated points.
  int BasePointId() const { return IsBasePoint ? basePointId : -1; }
  void SetBasePointId(int id) { basePointId = id; }
  int RawBasePointId() const { return basePointId; }
  bool IsFirstBasePointFromInput() const { return IsBasePoint && basePointId == 0; }

  // Back to a fresh state; the colour object stays and is whitened.
  void Reset() {
    Material.Reset();
    Position = Size = Offset = Engine::Vector2{};
    Status = PaintingPointStatus::NotSet;
    basePointId = 0;
    Velocity = 0;
    Rotation = 0;
    Scale = 1;
    Time = 0;
    IsBasePoint = false;
    PointColor.SetSelfWhite();
  }
  void CopyFrom(const PaintingPoint& anotherPoint);
  void CopyAllExceptPosition(const PaintingPoint& anotherPoint);
  std::string ToString() const;

 private:
  int basePointId = 0;  // sequence number of the input point within its line
};

}  // namespace FernHall::Games::Painting::Tools
