#pragma once
// The triangle rasterizer behind every draw. Vertices arrive in target pixel
// coordinates (x right, y up, pixel (i, j) covering [i, i+1) x [j, j+1)) with
// clip-space z. Coverage uses 8-bit sub-pixel fixed point and a top-left
// rule (in its y-up form: left and bottom edges own their pixel centres), so two triangles sharing an edge neither drop nor
// double a pixel. Attributes (four UV sets, colour) interpolate linearly;
// the projection is orthographic. Triangles are clipped to near and far
// (z in [-1, 1]) and to the target.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/render/shader.h"

namespace Engine {
class Mesh;
class Texture;
}  // namespace Engine

namespace Engine::detail {

struct RasterVertex {
  float x = 0, y = 0, z = 0;  // pixels, pixels, clip z
  Vector2 uv[4];
  Color color{1, 1, 1, 1};
};

// Pixel rectangle [x0, x1) x [y0, y1) that drawing may touch.
struct Scissor {
  int x0, y0, x1, y1;
};

// A draw resolved to target pixels: convex polygons of 3 or 4 vertices
// (triangles, flat quads merged from triangle pairs, fans of clipped
// triangles), in drawing order.
struct RasterPrimitives {
  std::vector<RasterVertex> vertices;
  std::vector<uint8_t> counts;  // vertices of each polygon
  void Clear() { vertices.clear(), counts.clear(); }
  void Add(std::initializer_list<const RasterVertex*> polygon) {
    for (const RasterVertex* v : polygon) vertices.push_back(*v);
    counts.push_back(uint8_t(polygon.size()));
  }
};

// Spans of aligned draws restart every this many columns from the polygon's first column.
constexpr int kSpanAlign = 64;

// Transforms the sub-mesh by `objectToClip` into polygons of a target of that size.
void PrepareMesh(const Mesh& mesh, int subMesh, const Matrix4x4& objectToClip, int targetW, int targetH,
                 RasterPrimitives& out);
// Shades the polygons inside the scissor; returns the rectangle it touched.
// A pixel's colour never depends on the scissor; with `alignedSpans` nor,
// for vertices on the 1/256-pixel grid, does it depend on where the polygon lies (moved by
// whole pixels, it gives the same pixels moved): retained redraws of a
// region, tiles and a scrolled screen give the same bytes as a whole redraw.
RectInt DrawPolygons(const RasterVertex* vertices, const uint8_t* counts, size_t polygonCount, Texture& target,
                     const Scissor& scissor, const Shader& shader, const ShaderBindings& bindings, bool alignedSpans);

void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Texture& target,
                  const Scissor& scissor, const Shader& shader, const ShaderBindings& bindings);

// Transforms the sub-mesh by `objectToClip` and draws it into the target,
// inside `scissor` when given (or records it when the target is being
// retained).
void DrawMesh(const Mesh& mesh, int subMesh, const Matrix4x4& objectToClip, Texture& target, const Shader& shader,
              const ShaderBindings& bindings, const Scissor* scissor = nullptr);

}  // namespace Engine::detail
