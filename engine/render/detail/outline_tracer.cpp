/*
 * Turns an alpha mask into simplified closed polygons. Solid pixels first contribute directed unit
 * edges wherever a neighbour is empty, listed by their starting grid corner. Walking unused edges
 * from end to start then yields loops, which lose their collinear points and go through Simplify
 * in two halves that mark one shared keep array. Loops left with fewer than three points are
 * dropped.
 */
#include "engine/render/detail/outline_tracer.h"

#include <cmath>

namespace Engine::detail {

namespace {

// Douglas-Peucker over points[first..last], marking the ones to keep.
void Simplify(const std::vector<Vector2>& p, size_t first, size_t last, float tol, std::vector<bool>& keep) {
  if (last <= first + 1) return;
  Vector2 a = p[first], b = p[last];
  Vector2 d = b - a;
  float len = d.Magnitude();
  float best = -1;
  size_t index = first;
  for (size_t i = first + 1; i < last; ++i) {
    Vector2 q = p[i] - a;
    // When both ends coincide there is no line to measure from, so the distance to that point is
    // used.
    float dist = len > 1e-6f ? std::fabs(d.x * q.y - d.y * q.x) / len : q.Magnitude();
    if (dist > best) best = dist, index = i;
  }
  if (best > tol) {
    keep[index] = true;
    Simplify(p, first, index, tol, keep);
    Simplify(p, index, last, tol, keep);
  }
}

}  // namespace

std::vector<std::vector<Vector2>> TraceOutlines(const Color32* pixels, int stride, int width, int height,
                                                uint8_t alphaThreshold, float tolerance) {
  std::vector<std::vector<Vector2>> loops;
  if (width <= 0 || height <= 0) return loops;
  // Pixels outside the region count as empty, so shapes touching its border still close; alpha
  // equal to the threshold is empty too.
  auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height && pixels[size_t(y) * stride + x].a > alphaThreshold;
  };
  // Unit boundary edges with the solid side on their left, chained by start vertex.
  struct Edge {
    // Corners are numbered y * (width + 1) + x; next links to another edge with the same start,
    // and -1 ends the list.
    int from, to, next;
    bool used;
  };
  const int vw = width + 1;
  std::vector<int> head(size_t(vw) * (height + 1), -1);
  std::vector<Edge> edges;
  auto add = [&](int x0, int y0, int x1, int y1) {
    int from = y0 * vw + x0;
    edges.push_back({from, y1 * vw + x1, head[size_t(from)], false});
    head[size_t(from)] = int(edges.size()) - 1;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!solid(x, y)) continue;
      if (!solid(x, y - 1)) add(x, y, x + 1, y);
      if (!solid(x + 1, y)) add(x + 1, y, x + 1, y + 1);
      if (!solid(x, y + 1)) add(x + 1, y + 1, x, y + 1);
      if (!solid(x - 1, y)) add(x, y + 1, x, y);
    }
  for (size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    std::vector<Vector2> loop;
    int e = int(start);
    // Each corner has as many edges entering as leaving, so the walk can run out only back at its
    // starting corner.
    while (e >= 0 && !edges[size_t(e)].used) {
      edges[size_t(e)].used = true;
      int from = edges[size_t(e)].from;
      loop.emplace_back(float(from % vw), float(from / vw));
      // Continue with an unused edge leaving this edge's end.
      int next = head[size_t(edges[size_t(e)].to)];
      while (next >= 0 && edges[size_t(next)].used) next = edges[size_t(next)].next;
      e = next;
    }
    // Drop points in the middle of straight runs.
    std::vector<Vector2> corners;
    size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
      Vector2 prev = loop[(i + n - 1) % n], cur = loop[i], nxt = loop[(i + 1) % n];
      Vector2 d0 = cur - prev, d1 = nxt - cur;
      if (d0.x * d1.y - d0.y * d1.x != 0) corners.push_back(cur);
    }
    if (corners.size() < 3) continue;
    // Repeating the first corner lets the closing segment be simplified too; the copy is left out
    // of the output.
    corners.push_back(corners[0]);
    std::vector<bool> keep(corners.size(), false);
    keep[0] = keep[corners.size() - 1] = true;
    // Split the closed loop at its farthest point from the start so both halves simplify.
    size_t far = 0;
    float farDist = -1;
    for (size_t i = 1; i + 1 < corners.size(); ++i)
      if (float d = (corners[i] - corners[0]).SqrMagnitude(); d > farDist) farDist = d, far = i;
    keep[far] = true;
    // With tolerance 1, a lone pixel's other two corners lie 0.71 from its diagonal and go,
    // leaving two points and no loop; a 2 x 2 block's lie 1.41 away and stay.
    Simplify(corners, 0, far, tolerance, keep);
    Simplify(corners, far, corners.size() - 1, tolerance, keep);
    std::vector<Vector2> out;
    for (size_t i = 0; i + 1 < corners.size(); ++i)
      if (keep[i]) out.push_back(corners[i]);
    if (out.size() >= 3) loops.push_back(std::move(out));
  }
  return loops;
}

}  // namespace Engine::detail
