#pragma once
// The triangle rasterizer behind every draw. Vertices arrive in target pixel
// coordinates (x right, y up, pixel (i, j) covering [i, i+1) x [j, j+1)) with
// clip-space z. Coverage uses 8-bit sub-pixel fixed point and a top-left
// rule (in its y-up form: left and bottom edges own their pixel centres), so two triangles sharing an edge neither drop nor
// double a pixel. Attributes (four UV sets, colour) interpolate linearly;
// the projection is orthographic. Triangles are clipped to near and far
// (z in [-1, 1]) and to the target.
#include "engine/math/color.h"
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

void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Texture& target,
                  const Scissor& scissor, const Shader& shader, const ShaderBindings& bindings);

// Transforms the sub-mesh by `objectToClip` and draws it into the whole target.
void DrawMesh(const Mesh& mesh, int subMesh, const Matrix4x4& objectToClip, Texture& target, const Shader& shader,
              const ShaderBindings& bindings);

}  // namespace Engine::detail
