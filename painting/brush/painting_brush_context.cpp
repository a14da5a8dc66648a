/*
 * Turns input positions into base points with time and speed, and runs the brush graph over them.
 * AddPoint fills a pooled node and appends it to m_basePoints; ApplyFilters then passes the whole
 * context to the start filter, which can read and change both lists. The removal methods trim
 * either list from one end and give the nodes back through ReturnToPool. ResetBrushContext must
 * come before a line's first AddPoint, since point times and ids count from it.
 */
#include "painting/brush/painting_brush_context.h"

#include <algorithm>
#include <sstream>

#include "engine/core/log_tag.h"
#include "engine/core/time.h"
#include "painting/brush/painting_brush.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingBrushContext"};

namespace FernHall::Games::Painting::Tools {

PaintingBrushContext::PaintingBrushContext(IPaintingCanvas* canvas, PaintingLineConfig* lineConfig)
    : m_canvas(canvas), m_lineConfig(lineConfig) {}

void PaintingBrushContext::ResetBrushContext() { ResetBrushContext(Engine::Time::RealtimeSinceStartup()); }

// The previous point's position, time and velocity are left as they are: the next point gets id 0,
// which skips the speed calculation, and AddPoint then overwrites them.
void PaintingBrushContext::ResetBrushContext(float realTime) {
  Reset();
  pointId = 0;
  pointTime = realTime;
  firstPointSetup = true;
}

// ReturnToPool unlinks the node, so Last() moves back each time and the loops end.
void PaintingBrushContext::Reset() {
  while (m_points.Last()) ReturnToPool(m_points.Last());
  while (m_basePoints.Last()) ReturnToPool(m_basePoints.Last());
}

void PaintingBrushContext::AddPoint(Engine::Vector2 worldPoint, bool lastPoint) {
  AddPoint(worldPoint, lastPoint, Engine::Time::RealtimeSinceStartup());
}

void PaintingBrushContext::AddPoint(Engine::Vector2 worldPoint, bool lastPoint, float realTime) {
  if (firstPointSetup) {
    firstPointSetup = false;
    Engine::Vector2 c = m_canvas->position();
    // The canvas position is its centre, hence the 0.5: on a canvas 200 wide centred at x = 10, a
    // point at x = 60 gets 50 / 200 + 0.5 = 0.75. Points outside the canvas fall outside 0..1, as
    // nothing clamps here.
    FirstPointUVPosition = {(worldPoint.x - c.x) / m_canvas->canvasWidth() + 0.5f,
                            (worldPoint.y - c.y) / m_canvas->canvasHeight() + 0.5f};
    IsFirstPointInLine = true;
  } else {
    IsFirstPointInLine = false;
  }

  PointNode* node = GetPointNode();
  PaintingPoint& p = node->Value();
  p.SetBasePointId(pointId++);
  p.IsBasePoint = true;
  p.Position = worldPoint;
  p.Scale = 1;
  if (PaintingBrush* brush = Brush()) p.Size = brush->BaseSize;
  // Both times must come from the same clock; a caller passing its own realTime here should also
  // pass one to ResetBrushContext.
  p.Time = realTime - pointTime;

  if (p.RawBasePointId() == 0) {
    p.Velocity = 0;
  } else {
    // A negative difference clamps to 0 and is handled like two events at one instant. A move of
    // 10 units in 0.2 s reads as 10 / 0.05 = 200 units per second, not 50.
    timeDiff = p.Time - previousPointTime;
    // Slow frames count as 0.05 s, so a point after a long frame reads faster.
    float divisor = std::clamp(timeDiff, 0.0f, 0.05f);
    float distance = Engine::Vector2::Distance(previouPointPosition, worldPoint);
    // Two input events at the same instant carry no speed of their own: the
    // point keeps the speed of the one before (0 when it did not move).
    if (divisor > 0)
      p.Velocity = distance / divisor;
    else
      p.Velocity = distance > 0 ? previousVelocity : 0;
  }
  m_basePoints.AddLast(node);

  // These are updated last because the speed calculation above still needs the values of the point
  // before.
  previouPointPosition = worldPoint;
  IsLastPointInLine = lastPoint;
  previousPointTime = p.Time;
  previousVelocity = p.Velocity;
}

void PaintingBrushContext::ApplyFilters() {
  PaintingBrush* brush = Brush();
  IPaintingFilter* start = brush ? brush->StartFilter.Get() : nullptr;
  MFN_WARN_FAIL_COND(!start, kLog, "Line has no brush with a start filter");
  start->Apply(*this);
}

// CopyFrom also copies the IsBasePoint flag, so it has to be cleared afterwards. The raw id
// survives, but BasePointId() then returns -1. The clone is not added to a list here; the caller
// must do that or return it to the pool.
PointNode* PaintingBrushContext::GetNormalCloneFromBasePoint(const PointNode* node) {
  PointNode* clone = GetPointNode();
  clone->Value().CopyFrom(node->Value());
  clone->Value().IsBasePoint = false;
  return clone;
}

PointNode* PaintingBrushContext::GetLastBasePointNormalClone() const {
  return m_basePoints.Last() ? GetNormalCloneFromBasePoint(m_basePoints.Last()) : nullptr;
}

PointNode* PaintingBrushContext::GetFirstBasePointNormalClone() const {
  return m_basePoints.First() ? GetNormalCloneFromBasePoint(m_basePoints.First()) : nullptr;
}

bool PaintingBrushContext::IsDistanceBetweenLastTwoBasePointLessThan(float distance) const {
  if (m_points.Count() < 2 || m_basePoints.Count() < 2) return false;
  const PointNode* last = m_basePoints.Last();
  return Engine::Vector2::Distance(last->Value().Position, last->Previous()->Value().Position) < distance;
}

// The check requires two entries in m_points, so Last() is not null below. The distance is
// measured between base points, while the node dropped comes from m_points.
bool PaintingBrushContext::RemoveLastBasePointIfDistanceToPreviousBasePointLessThan(float distance) {
  if (!IsDistanceBetweenLastTwoBasePointLessThan(distance)) return false;
  ReturnToPool(m_points.Last());
  return true;
}

void PaintingBrushContext::RemoveLastNodePointAndReturnToPull() {
  if (!m_points.Last()) {
    Engine::Log::Warning("points list is empty");
    return;
  }
  ReturnToPool(m_points.Last());
}

void PaintingBrushContext::RemoveLastBaseNodePointAndReturnToPull() {
  if (!m_basePoints.Last()) {
    Engine::Log::Warning("base points list is empty");
    return;
  }
  ReturnToPool(m_basePoints.Last());
}

void PaintingBrushContext::RemoveFirstNodePointAndReturnToPull() {
  if (m_points.First()) ReturnToPool(m_points.First());
}

void PaintingBrushContext::RemoveFirstBaseNodePointAndReturnToPull() {
  if (m_basePoints.First()) ReturnToPool(m_basePoints.First());
}

// Removes only the leading run of stamped points and keeps the last of that run: copied, copied,
// copied, temporary leaves the third and fourth. The next node is read before the release, which
// unlinks the current one.
void PaintingBrushContext::RemoveAllAppliedToCanvasPointsExceptLast() {
  constexpr auto copied = PaintingPointStatus::CopiedToCanvas;
  PointNode* n = m_points.First();
  while (n && n->Value().Status == copied && n->Next() && n->Next()->Value().Status == copied) {
    PointNode* next = n->Next();
    ReturnToPool(n);
    n = next;
  }
}

// Walks back from the tail and stops at the first point with another status, so a temporary point
// further forward stays.
void PaintingBrushContext::RemoveAllTempPoints() {
  PointNode* n = m_points.Last();
  while (n && n->Value().Status == PaintingPointStatus::Temporary) {
    PointNode* previous = n->Previous();
    ReturnToPool(n);
    n = previous;
  }
}

// Drops the oldest first: with 5 base points and 2 to leave, the first 3 go. A negative number
// empties the list, and the First() test then ends the loop.
void PaintingBrushContext::RemoveAllBasePointsExceptLast(int numberOfPointsToLeave) {
  while (m_basePoints.First() && static_cast<long>(m_basePoints.Count()) > numberOfPointsToLeave)
    ReturnToPool(m_basePoints.First());
}

// The node must leave its list before release, or the list would still link to a node the pool can
// hand out again. Nodes in no list, such as unused clones, are accepted too. Callers must not use
// the pointer afterwards.
void PaintingBrushContext::ReturnToPool(PointNode* node) {
  if (PointList* list = node->List()) list->Remove(node);
  PointPool::Release(node);
}

std::string PaintingBrushContext::ToString() const {
  std::ostringstream o;
  o << " ---- " << Engine::Time::TimeSinceLevelLoad() << " ----- \n";
  for (const PointNode* n = m_points.First(); n; n = n->Next()) o << n->Value().ToString() << "\n";
  return o.str();
}

}  // namespace FernHall::Games::Painting::Tools
