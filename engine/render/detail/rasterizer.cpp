#include "engine/render/detail/rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/detail/kept_texel_rows.h"
#include "engine/render/detail/retained.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine::detail {

namespace {

constexpr int kSubBits = 8;  // sub-pixel precision of edge positions
constexpr int64_t kSub = 1 << kSubBits;
// Vertices beyond this many pixels outside the target are clipped first, so
// fixed-point edge products stay well inside 64 bits.
constexpr float kGuard = 32768.0f;

// The bounding rectangle of the spans a draw shaded.
struct Touched {
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  void Add(int lo, int y, int hi) {
    x0 = std::min(x0, lo), x1 = std::max(x1, hi);
    y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
  }
  RectInt Rect() const { return x0 < x1 ? RectInt(x0, y0, x1 - x0, y1 - y0) : RectInt(); }
};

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
inline __attribute__((always_inline)) void EdgeSpan(const Edge& e, int64_t py, int64_t& lo, int64_t& hi) {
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

// Shades the span [start, end) of which only [visible, end) is wanted:
// into a scratch copy of the row (which reaches kSpanAlign pixels left of
// the target), keeping just the wanted pixels.
template <class Shade>
void ShadeCut(ShadeSpan& span, int64_t start, int64_t visible, int64_t end, int64_t visibleEnd, Shade& shade) {
  thread_local std::vector<Color32> scratch;
  scratch.resize(size_t(span.targetWidth) + 2 * kSpanAlign);
  Color32* row = scratch.data() + kSpanAlign;  // row[x] for x in [-kSpanAlign, width + kSpanAlign)
  Color32* target = span.row;
  const int64_t from = std::max<int64_t>(start, 0);
  std::copy(target + from, target + end, row + from);
  span.row = row;
  shade(start, end);
  std::copy(row + visible, row + visibleEnd, target + visible);
}

// Rasterizes a convex polygon of 3 or 4 vertices (a triangle, or the two
// triangles of a flat quad merged). Attributes come from the plane through
// the first three vertices; the outline edges follow the same fill rule as
// the triangles they came from, so merging changes no pixel.
void RasterizePolygon(const RasterVertex* const* in, int count, Texture& target, const Scissor& sc, const Shader& shader,
                      const ShaderBindings& bindings, bool aligned, Touched& touched) {
  int64_t X[4], Y[4];
  const RasterVertex* v[4];
  for (int i = 0; i < count; ++i) {
    v[i] = in[i];
    X[i] = std::llround(in[i]->x * kSub);
    Y[i] = std::llround(in[i]->y * kSub);
  }
  int64_t area = 0;  // twice the signed area
  for (int i = 0; i < count; ++i) {
    int j = (i + 1) % count;
    area += X[i] * Y[j] - X[j] * Y[i];
  }
  if (area == 0) return;
  if (area < 0) {  // make it counter-clockwise; no culling in a 2D engine
    std::reverse(X, X + count);
    std::reverse(Y, Y + count);
    std::reverse(v, v + count);
  }
  Edge edges[4];
  for (int i = 0; i < count; ++i) {
    int j = (i + 1) % count;
    edges[i] = MakeEdge(X[i], Y[i], X[j], Y[j]);
  }

  // Attribute planes a(x, y) = a0 + gx*(x - x0) + gy*(y - y0), from the float positions.
  float x0 = v[0]->x, y0 = v[0]->y;
  float ex1 = v[1]->x - x0, ey1 = v[1]->y - y0, ex2 = v[2]->x - x0, ey2 = v[2]->y - y0;
  float det = ex1 * ey2 - ex2 * ey1;
  if (det == 0) return;
  float inv = 1.0f / det;
  constexpr int kAttr = 12;
  float a0[kAttr], a1[kAttr], a2[kAttr], gx[kAttr], gy[kAttr];
  auto load = [](const RasterVertex& r, float* out) {
    for (int i = 0; i < 4; ++i) out[2 * i] = r.uv[i].x, out[2 * i + 1] = r.uv[i].y;
    out[8] = r.color.r, out[9] = r.color.g, out[10] = r.color.b, out[11] = r.color.a;
  };
  load(*v[0], a0);
  load(*v[1], a1);
  load(*v[2], a2);
  for (int i = 0; i < kAttr; ++i) {
    float d1 = a1[i] - a0[i], d2 = a2[i] - a0[i];
    gx[i] = (d1 * ey2 - d2 * ey1) * inv;
    gy[i] = (d2 * ex1 - d1 * ex2) * inv;
  }

  int64_t minY = Y[0], maxY = Y[0], minX = X[0], maxX = X[0];
  for (int i = 1; i < count; ++i) {
    minY = std::min(minY, Y[i]), maxY = std::max(maxY, Y[i]);
    minX = std::min(minX, X[i]), maxX = std::max(maxX, X[i]);
  }
  // Rows whose centre lies within the vertical extent, clipped to the scissor.
  int rowLo = int(std::max<int64_t>(sc.y0, CeilDiv(minY - kSub / 2, kSub)));
  int rowHi = int(std::min<int64_t>(sc.y1, FloorDiv(maxY - kSub / 2, kSub) + 1));
  // Unaligned spans run from where they enter the target, whatever the
  // scissor keeps of them, so a scissor changes none of the pixels it keeps.
  int64_t colLo = std::max<int64_t>(aligned ? sc.x0 : 0, CeilDiv(minX - kSub / 2, kSub));
  int64_t colHi = std::min<int64_t>(aligned ? sc.x1 : target.Width(), FloorDiv(maxX - kSub / 2, kSub) + 1);

  ShadeSpan span;
  span.targetWidth = target.Width();
  span.targetHeight = target.Height();
  for (int i = 0; i < 4; ++i) span.duv[i] = {gx[2 * i], gx[2 * i + 1]};
  span.dcolor = Color(gx[8], gx[9], gx[10], gx[11]);
  // [start, end) of row y: attributes at the centre of pixel start. Written
  // field by field from values at hand: copying a span whose row fields
  // were just stored stalls on store forwarding.
  auto place = [&](ShadeSpan& out, int y, Color32* row, int64_t start, int64_t end, int wantFrom, int wantTo) {
    out.y = y;
    out.row = row;
    out.x0 = int(start);
    out.x1 = int(end);
    out.wantFrom = wantFrom;
    out.wantTo = wantTo;
    out.targetWidth = span.targetWidth;
    out.targetHeight = span.targetHeight;
    for (int i = 0; i < 4; ++i) out.duv[i] = span.duv[i];
    out.dcolor = span.dcolor;
    float cx = float(start) + 0.5f - x0;
    float cy = float(y) + 0.5f - y0;
    float s[kAttr];
    for (int i = 0; i < kAttr; ++i) s[i] = a0[i] + gx[i] * cx + gy[i] * cy;
    for (int i = 0; i < 4; ++i) out.uv[i] = {s[2 * i], s[2 * i + 1]};
    out.color = Color(s[8], s[9], s[10], s[11]);
  };
  // Spans reach the shader a batch of rows at a time, so what it sets up per
  // draw is done once for many rows, not once per row (a small stamp's rows
  // are short). The batch is bounded to stay in the first-level cache.
  constexpr int kBatchSpans = 64;
  thread_local ShadeSpan batch[kBatchSpans];
  int queued = 0;
  auto flush = [&] {
    if (queued == 0) return;
    shader.ShadeSpans(bindings, batch, queued);
    queued = 0;
  };
  auto queue = [&](int y, Color32* row, int64_t start, int64_t end, int wantFrom = INT_MIN, int wantTo = INT_MAX) {
    place(batch[queued++], y, row, start, end, wantFrom, wantTo);
    if (queued == kBatchSpans) flush();
  };
  // A span cut by the scissor is shaded at once, into its scratch row.
  auto shadeNow = [&](int64_t start, int64_t end) {
    place(span, span.y, span.row, start, end, INT_MIN, INT_MAX);
    shader.Shade(bindings, span);
  };
  // Aligned spans restart at every kSpanAlign-th column counted from the
  // polygon's own first column, and a span cut by the scissor (or the
  // target's left edge) is still shaded from its start, into a scratch row.
  // So a pixel's colour depends neither on the scissor nor on where the
  // polygon lies: a polygon moved by whole pixels (vertices on the 1/256
  // grid) gives the same pixels moved.
  const int64_t origin = FloorDiv(X[0], kSub);
  const int64_t polygonLo = CeilDiv(minX - kSub / 2, kSub);
  for (int y = rowLo; y < rowHi; ++y) {
    int64_t py = int64_t(y) * kSub + kSub / 2;
    int64_t lo = aligned ? polygonLo : colLo, hi = colHi;
    for (int e = 0; e < count; ++e) EdgeSpan(edges[e], py, lo, hi);
    const int64_t visible = std::max<int64_t>(lo, sc.x0), visibleEnd = std::min<int64_t>(hi, sc.x1);
    if (visible >= visibleEnd) continue;
    Color32* const row = target.Row(y);
    span.y = y;
    span.row = row;
    touched.Add(int(visible), y, int(visibleEnd));
    if (!aligned) {
      if (visible == lo && visibleEnd == hi) {
        queue(y, row, lo, hi);
      } else if (shader.ShadesWindows()) {  // the whole span's attributes, only the kept pixels shaded
        queue(y, row, lo, hi, int(visible), int(visibleEnd));
      } else {
        flush();
        ShadeCut(span, lo, visible, hi, visibleEnd, shadeNow);
      }
      continue;
    }
    int64_t restart = origin + FloorDiv(visible - origin, kSpanAlign) * kSpanAlign;
    int64_t start = std::max(lo, restart);
    if (start < visible) {
      const int64_t end = std::min(hi, restart + kSpanAlign);
      flush();
      ShadeCut(span, start, visible, end, end, shadeNow);
      span.row = row;
      start = end;
    }
    while (start < hi) {
      const int64_t end = std::min(hi, origin + (FloorDiv(start - origin, kSpanAlign) + 1) * kSpanAlign);
      queue(y, row, start, end);
      start = end;
    }
  }
  flush();
}

bool SameVertex(const RasterVertex& a, const RasterVertex& b) {
  if (a.x != b.x || a.y != b.y || a.z != b.z || !(a.color == b.color)) return false;
  for (int i = 0; i < 4; ++i)
    if (!(a.uv[i] == b.uv[i])) return false;
  return true;
}

bool Inside(const RasterVertex& v, int w, int h) {
  return v.z >= -1 && v.z <= 1 && v.x >= -kGuard && v.x <= float(w) + kGuard && v.y >= -kGuard &&
         v.y <= float(h) + kGuard;
}

// A triangle as polygons inside the guard band: itself, or the fan of its
// clipped outline.
void AddTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, int w, int h,
                 RasterPrimitives& out) {
  if (Inside(a, w, h) && Inside(b, w, h) && Inside(c, w, h)) {
    out.Add({&a, &b, &c});
    return;
  }
  if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z)) return;
  // Each plane adds at most one vertex: 3 + 6 planes.
  RasterVertex bufA[10] = {a, b, c}, bufB[10];
  int n = 3;
  float fw = float(w), fh = float(h);
  n = ClipPolygon(bufA, n, bufB, [](const RasterVertex& v) { return v.z + 1; });
  n = ClipPolygon(bufB, n, bufA, [](const RasterVertex& v) { return 1 - v.z; });
  n = ClipPolygon(bufA, n, bufB, [](const RasterVertex& v) { return v.x + kGuard; });
  n = ClipPolygon(bufB, n, bufA, [fw](const RasterVertex& v) { return fw + kGuard - v.x; });
  n = ClipPolygon(bufA, n, bufB, [](const RasterVertex& v) { return v.y + kGuard; });
  n = ClipPolygon(bufB, n, bufA, [fh](const RasterVertex& v) { return fh + kGuard - v.y; });
  for (int i = 1; i + 1 < n; ++i) out.Add({&bufA[0], &bufA[i], &bufA[i + 1]});
}

// Two triangles that share an edge and whose attributes lie on one plane
// (a stamp quad, a sprite) are drawn as one convex quad: half the spans.
bool AddAsQuad(const RasterVertex (&t)[6], int targetW, int targetH, RasterPrimitives& out) {
  int uniqueA = -1, uniqueB = -1, sharedCount = 0;
  for (int i = 0; i < 3; ++i) {
    bool found = false;
    for (int j = 3; j < 6; ++j) found = found || SameVertex(t[i], t[j]);
    if (found) ++sharedCount;
    else uniqueA = i;
  }
  if (sharedCount != 2) return false;
  for (int j = 3; j < 6; ++j) {
    bool found = false;
    for (int i = 0; i < 3; ++i) found = found || SameVertex(t[i], t[j]);
    if (!found) uniqueB = j;
  }
  if (uniqueB < 0) return false;
  const RasterVertex& p = t[uniqueA];
  const RasterVertex& q = t[(uniqueA + 1) % 3];
  const RasterVertex& r = t[(uniqueA + 2) % 3];
  const RasterVertex& s = t[uniqueB];
  for (const RasterVertex* v : {&p, &q, &r, &s})
    if (!Inside(*v, targetW, targetH)) return false;
  // Convex: each diagonal separates the other two corners.
  auto side = [](const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  if (!(side(q, r, p) * side(q, r, s) < 0) || !(side(p, s, q) * side(p, s, r) < 0)) return false;
  // Affine: s's attributes lie on the plane through p, q, r (s = q + r - p
  // for a parallelogram; otherwise the attributes of s must still fit).
  float det = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
  if (det == 0) return false;
  float bq = ((s.x - p.x) * (r.y - p.y) - (r.x - p.x) * (s.y - p.y)) / det;
  float br = ((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) / det;
  auto fits = [&](float ap, float aq, float ar, float as) {
    float predicted = ap + (aq - ap) * bq + (ar - ap) * br;
    return std::fabs(predicted - as) <= 1e-4f * (1 + std::fabs(as));
  };
  for (int i = 0; i < 4; ++i)
    if (!fits(p.uv[i].x, q.uv[i].x, r.uv[i].x, s.uv[i].x) || !fits(p.uv[i].y, q.uv[i].y, r.uv[i].y, s.uv[i].y))
      return false;
  if (!fits(p.color.r, q.color.r, r.color.r, s.color.r) || !fits(p.color.g, q.color.g, r.color.g, s.color.g) ||
      !fits(p.color.b, q.color.b, r.color.b, s.color.b) || !fits(p.color.a, q.color.a, r.color.a, s.color.a))
    return false;
  out.Add({&p, &q, &s, &r});
  return true;
}

}  // namespace

void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Texture& target,
                  const Scissor& scissor, const Shader& shader, const ShaderBindings& bindings) {
  if (!target.HasPixels()) return;
  thread_local RasterPrimitives polygons;
  polygons.Clear();
  AddTriangle(a, b, c, target.Width(), target.Height(), polygons);
  DrawPolygons(polygons.vertices.data(), polygons.counts.data(), polygons.counts.size(), target, scissor, shader,
               bindings, false);
}

void PrepareMesh(const Mesh& mesh, int subMesh, const Matrix4x4& objectToClip, int targetW, int targetH,
                 RasterPrimitives& out) {
  const auto& positions = mesh.Vertices();
  const auto& triangles = mesh.Triangles(subMesh);
  const auto& colors = mesh.Colors();
  int n = int(positions.size());
  if (n == 0 || triangles.size() < 3 || targetW <= 0 || targetH <= 0) return;
  const std::vector<Vector2>* uvs[4];
  for (int i = 0; i < 4; ++i) uvs[i] = &mesh.UVs(i);
  float halfW = 0.5f * float(targetW), halfH = 0.5f * float(targetH);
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
  auto valid = [&](size_t t) {
    return triangles[t] >= 0 && triangles[t + 1] >= 0 && triangles[t + 2] >= 0 && triangles[t] < n &&
           triangles[t + 1] < n && triangles[t + 2] < n;
  };
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    if (!valid(t)) continue;
    if (t + 5 < triangles.size() && valid(t + 3)) {
      RasterVertex pair[6];
      for (int k = 0; k < 6; ++k) pair[k] = vertex(triangles[t + size_t(k)]);
      if (AddAsQuad(pair, targetW, targetH, out)) {
        t += 3;
        continue;
      }
      AddTriangle(pair[0], pair[1], pair[2], targetW, targetH, out);
      continue;
    }
    AddTriangle(vertex(triangles[t]), vertex(triangles[t + 1]), vertex(triangles[t + 2]), targetW, targetH, out);
  }
}

RectInt DrawPolygons(const RasterVertex* vertices, const uint8_t* counts, size_t polygonCount, Texture& target,
                     const Scissor& scissor, const Shader& shader, const ShaderBindings& bindings, bool alignedSpans) {
  Touched touched;
  if (!target.HasPixels()) return {};
  Scissor sc{std::max(scissor.x0, 0), std::max(scissor.y0, 0), std::min(scissor.x1, target.Width()),
             std::min(scissor.y1, target.Height())};
  if (sc.x0 >= sc.x1 || sc.y0 >= sc.y1) return {};
  ForgetKeptTexelRows();  // the textures may have changed since the last draw
  size_t first = 0;
  for (size_t p = 0; p < polygonCount; ++p) {
    const int count = counts[p];
    const RasterVertex* v[4];
    for (int i = 0; i < count; ++i) v[i] = &vertices[first + size_t(i)];
    RasterizePolygon(v, count, target, sc, shader, bindings, alignedSpans, touched);
    first += count;
  }
  return touched.Rect();
}

void DrawMesh(const Mesh& mesh, int subMesh, const Matrix4x4& objectToClip, Texture& target, const Shader& shader,
              const ShaderBindings& bindings, const Scissor* scissor) {
  if (!target.HasPixels()) return;
  if (RetainedRecorder* recorder = RetainedRecorder::For(target)) {
    recorder->RecordMesh(mesh, subMesh, objectToClip, shader, bindings, scissor);
    return;
  }
  thread_local RasterPrimitives polygons;
  polygons.Clear();
  PrepareMesh(mesh, subMesh, objectToClip, target.Width(), target.Height(), polygons);
  if (polygons.counts.empty()) return;
  RectInt changed =
      DrawPolygons(polygons.vertices.data(), polygons.counts.data(), polygons.counts.size(), target,
                   scissor ? *scissor : Scissor{0, 0, target.Width(), target.Height()}, shader, bindings, false);
  target.MarkChanged(changed);
}

}  // namespace Engine::detail
