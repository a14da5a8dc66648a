#include "engine/render/detail/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine::detail {

namespace {

constexpr int kSubBits = 8;  // sub-pixel precision of edge positions
constexpr int64_t kSub = 1 << kSubBits;
// Vertices beyond this many pixels outside the target are clipped first, so
// fixed-point edge products stay well inside 64 bits.
constexpr float kGuard = 32768.0f;

RasterVertex Mix(const RasterVertex& a, const RasterVertex& b, float t) {
  RasterVertex r;
  r.x = a.x + (b.x - a.x) * t;
  r.y = a.y + (b.y - a.y) * t;
  r.z = a.z + (b.z - a.z) * t;
  for (int i = 0; i < 4; ++i) r.uv[i] = a.uv[i] + (b.uv[i] - a.uv[i]) * t;
  r.color = a.color + (b.color - a.color) * t;
  return r;
}

// Sutherland-Hodgman against one plane: keeps points where dist(v) >= 0.
template <class Dist>
int ClipPolygon(const RasterVertex* in, int n, RasterVertex* out, Dist dist) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const RasterVertex& a = in[i];
    const RasterVertex& b = in[(i + 1) % n];
    float da = dist(a), db = dist(b);
    if (da >= 0) out[m++] = a;
    if ((da >= 0) != (db >= 0)) out[m++] = Mix(a, b, da / (da - db));
  }
  return m;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

struct Edge {
  int64_t A, B, C;  // E(px, py) = A*px + B*py + C in sub-pixel units; inside when E >= bias
  int64_t bias;     // 0 on owning edges (ties belong to this triangle), 1 otherwise
};

Edge MakeEdge(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  Edge e;
  e.A = -(y1 - y0);
  e.B = x1 - x0;
  e.C = -(e.A * x0 + e.B * y0);
  // The top-left rule in its y-up form: a pixel centre exactly on an edge
  // belongs to the triangle when the edge is a left edge (running down in a
  // counter-clockwise triangle) or a bottom edge (horizontal, running right),
  // so quads cover the half-open [x0, x1) x [y0, y1) like pixel rectangles.
  // The same edge seen from the neighbouring triangle runs the other way, so
  // exactly one of the two owns the tie.
  bool owns = e.A > 0 || (e.A == 0 && e.B > 0);
  e.bias = owns ? 0 : 1;
  return e;
}

// Columns x of row centre py whose centre (x*kSub + kSub/2) satisfies the edge.
void EdgeSpan(const Edge& e, int64_t py, int64_t& lo, int64_t& hi) {
  int64_t K = e.B * py + e.C + e.A * (kSub / 2) - e.bias;  // E(centre of column x) - bias = A*kSub*x + K
  int64_t a = e.A * kSub;
  if (a > 0) {
    lo = std::max(lo, CeilDiv(-K, a));
  } else if (a < 0) {
    hi = std::min(hi, FloorDiv(K, -a) + 1);
  } else if (K < 0) {
    hi = lo;  // the whole row is outside this edge
  }
}

void RasterizeClipped(const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2, Texture& target,
                      const Scissor& sc, const Shader& shader, const ShaderBindings& bindings) {
  int64_t X[3] = {std::llround(v0.x * kSub), std::llround(v1.x * kSub), std::llround(v2.x * kSub)};
  int64_t Y[3] = {std::llround(v0.y * kSub), std::llround(v1.y * kSub), std::llround(v2.y * kSub)};
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return;
  const RasterVertex* v[3] = {&v0, &v1, &v2};
  if (area < 0) {  // make it counter-clockwise; no culling in a 2D engine
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    std::swap(v[1], v[2]);
  }
  Edge edges[3] = {MakeEdge(X[0], Y[0], X[1], Y[1]), MakeEdge(X[1], Y[1], X[2], Y[2]),
                   MakeEdge(X[2], Y[2], X[0], Y[0])};

  // Attribute planes a(x, y) = a0 + dx*(x - x0) + dy*(y - y0), from the float positions.
  float x0 = v[0]->x, y0 = v[0]->y;
  float ex1 = v[1]->x - x0, ey1 = v[1]->y - y0, ex2 = v[2]->x - x0, ey2 = v[2]->y - y0;
  float det = ex1 * ey2 - ex2 * ey1;
  if (det == 0) return;
  float inv = 1.0f / det;
  constexpr int kAttr = 12;
  float a0[kAttr], d1[kAttr], d2[kAttr];
  auto load = [](const RasterVertex& r, float* out) {
    for (int i = 0; i < 4; ++i) out[2 * i] = r.uv[i].x, out[2 * i + 1] = r.uv[i].y;
    out[8] = r.color.r, out[9] = r.color.g, out[10] = r.color.b, out[11] = r.color.a;
  };
  float a1[kAttr], a2[kAttr];
  load(*v[0], a0);
  load(*v[1], a1);
  load(*v[2], a2);
  float gx[kAttr], gy[kAttr];
  for (int i = 0; i < kAttr; ++i) {
    d1[i] = a1[i] - a0[i];
    d2[i] = a2[i] - a0[i];
    gx[i] = (d1[i] * ey2 - d2[i] * ey1) * inv;
    gy[i] = (d2[i] * ex1 - d1[i] * ex2) * inv;
  }

  int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  // Rows whose centre lies within the vertical extent, clipped to the scissor.
  int rowLo = int(std::max<int64_t>(sc.y0, CeilDiv(minY - kSub / 2, kSub)));
  int rowHi = int(std::min<int64_t>(sc.y1, FloorDiv(maxY - kSub / 2, kSub) + 1));
  int64_t colLo = std::max<int64_t>(sc.x0, CeilDiv(minX - kSub / 2, kSub));
  int64_t colHi = std::min<int64_t>(sc.x1, FloorDiv(maxX - kSub / 2, kSub) + 1);

  ShadeSpan span;
  span.targetWidth = target.Width();
  span.targetHeight = target.Height();
  for (int i = 0; i < 4; ++i) span.duv[i] = {gx[2 * i], gx[2 * i + 1]};
  span.dcolor = Color(gx[8], gx[9], gx[10], gx[11]);
  for (int y = rowLo; y < rowHi; ++y) {
    int64_t py = int64_t(y) * kSub + kSub / 2;
    int64_t lo = colLo, hi = colHi;
    for (const Edge& e : edges) EdgeSpan(e, py, lo, hi);
    if (lo >= hi) continue;
    span.y = y;
    span.x0 = int(lo);
    span.x1 = int(hi);
    span.row = target.Row(y);
    float cx = float(lo) + 0.5f - x0, cy = float(y) + 0.5f - y0;
    float s[kAttr];
    for (int i = 0; i < kAttr; ++i) s[i] = a0[i] + gx[i] * cx + gy[i] * cy;
    for (int i = 0; i < 4; ++i) span.uv[i] = {s[2 * i], s[2 * i + 1]};
    span.color = Color(s[8], s[9], s[10], s[11]);
    shader.Shade(bindings, span);
  }
}

}  // namespace

void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Texture& target,
                  const Scissor& scissor, const Shader& shader, const ShaderBindings& bindings) {
  if (!target.HasPixels()) return;
  Scissor sc{std::max(scissor.x0, 0), std::max(scissor.y0, 0), std::min(scissor.x1, target.Width()),
             std::min(scissor.y1, target.Height())};
  if (sc.x0 >= sc.x1 || sc.y0 >= sc.y1) return;
  auto inside = [&](const RasterVertex& v) {
    return v.z >= -1 && v.z <= 1 && v.x >= -kGuard && v.x <= target.Width() + kGuard && v.y >= -kGuard &&
           v.y <= target.Height() + kGuard;
  };
  if (inside(a) && inside(b) && inside(c)) {
    RasterizeClipped(a, b, c, target, sc, shader, bindings);
    return;
  }
  if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z)) return;
  // Each plane adds at most one vertex: 3 + 6 planes.
  RasterVertex bufA[10] = {a, b, c}, bufB[10];
  int n = 3;
  float w = float(target.Width()), h = float(target.Height());
  n = ClipPolygon(bufA, n, bufB, [](const RasterVertex& v) { return v.z + 1; });
  n = ClipPolygon(bufB, n, bufA, [](const RasterVertex& v) { return 1 - v.z; });
  n = ClipPolygon(bufA, n, bufB, [](const RasterVertex& v) { return v.x + kGuard; });
  n = ClipPolygon(bufB, n, bufA, [w](const RasterVertex& v) { return w + kGuard - v.x; });
  n = ClipPolygon(bufA, n, bufB, [](const RasterVertex& v) { return v.y + kGuard; });
  n = ClipPolygon(bufB, n, bufA, [h](const RasterVertex& v) { return h + kGuard - v.y; });
  for (int i = 1; i + 1 < n; ++i) RasterizeClipped(bufA[0], bufA[i], bufA[i + 1], target, sc, shader, bindings);
}

void DrawMesh(const Mesh& mesh, int subMesh, const Matrix4x4& objectToClip, Texture& target, const Shader& shader,
              const ShaderBindings& bindings) {
  const auto& positions = mesh.Vertices();
  const auto& triangles = mesh.Triangles(subMesh);
  const auto& colors = mesh.Colors();
  int n = int(positions.size());
  if (n == 0 || triangles.size() < 3 || !target.HasPixels()) return;
  const std::vector<Vector2>* uvs[4];
  for (int i = 0; i < 4; ++i) uvs[i] = &mesh.UVs(i);
  float halfW = 0.5f * float(target.Width()), halfH = 0.5f * float(target.Height());
  auto vertex = [&](int index) {
    RasterVertex r;
    Vector4 clip = objectToClip * Vector4(positions[size_t(index)], 1);
    float invW = clip.w != 0 ? 1.0f / clip.w : 1.0f;
    r.x = (clip.x * invW + 1) * halfW;
    r.y = (clip.y * invW + 1) * halfH;
    r.z = clip.z * invW;
    for (int i = 0; i < 4; ++i)
      if (size_t(index) < uvs[i]->size()) r.uv[i] = (*uvs[i])[size_t(index)];
    if (size_t(index) < colors.size()) r.color = colors[size_t(index)];
    return r;
  };
  Scissor all{0, 0, target.Width(), target.Height()};
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
    DrawTriangle(vertex(i0), vertex(i1), vertex(i2), target, all, shader, bindings);
  }
  target.MarkChanged();
}

}  // namespace Engine::detail
