/*
 * Stores float and integer rectangles as a corner plus a size, and 3D boxes as a centre plus half
 * extents. Rect sorts its edges whenever they are asked for, so a negative width or height still
 * covers an area, while RectInt uses its fields as they stand. Bounds turns itself into min and
 * max corners to grow or test, then SetMinMax() turns the result back.
 */
#pragma once
// Axis-aligned rectangles (float and integer) and 3D bounds.
#include <algorithm>

#include "engine/math/vector.h"

namespace Engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr Rect(Vector2 pos, Vector2 size) : x(pos.x), y(pos.y), width(size.x), height(size.y) {}
  constexpr float xMin() const { return std::min(x, x + width); }
  constexpr float xMax() const { return std::max(x, x + width); }
  constexpr float yMin() const { return std::min(y, y + height); }
  constexpr float yMax() const { return std::max(y, y + height); }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  // Half-open on the max side, as pixel rectangles are.
  constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  // Strict comparisons, so rectangles that merely share an edge do not overlap: x ranges 0..2 and
  // 2..4 give false.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // The corners may come in either order: x0 = 5, x1 = 2 stores x = 5, width = -3, and xMin()
  // still returns 2. operator== compares the raw fields, so that differs from the same area stored
  // as x = 2, width = 3.
  static constexpr Rect MinMaxRect(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
  constexpr bool operator==(const Rect&) const = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr RectInt() = default;
  constexpr RectInt(int x_, int y_, int w_, int h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr int xMax() const { return x + width; }
  constexpr int yMax() const { return y + height; }
  // With a zero or negative width or height no point passes, because the edges are not sorted as
  // in Rect.
  constexpr bool Contains(Vector2Int p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const RectInt&) const = default;
};

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size
  constexpr Bounds() = default;
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  // Expects mn <= mx on each axis; otherwise an extent goes negative and Contains() rejects every
  // point.
  void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  // Grows the current box and never shrinks it. A default Bounds is a zero-size box at the origin,
  // so growing one keeps the origin inside; seed it with a real point first.
  void Encapsulate(Vector3 p) {
    Vector3 mn = min(), mx = max();
    SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
              {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
  }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  // Closed on both sides, as world-space containment tests are.
  constexpr bool Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  // Touching boxes intersect, and a box with zero depth can still be hit.
  constexpr bool Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
