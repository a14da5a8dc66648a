#pragma once
// PaintingMeshUtil: builds the six-vertex quads shared by the drawing layer
// and every brush stamp, and rewrites their size, colour and the extra
// texture-coordinate sets the stamp shaders read. A null mesh is ignored.
// The quad maths lives with the brush engine (painting/brush/utils/
// quad_geometry.h), which draws its stamps with the same quads; it fills
// static scratch arrays, so main thread only.
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {
class Mesh;
}

namespace FernHall::Games::Painting::Utils {

class PaintingMeshUtil {
 public:
  // A new quad centred on its origin, width x height world units: vertices
  // 0..5 = (-,-) (-,+) (+,-) (+,-) (+,+) (-,+), triangles (0,1,2) (3,5,4),
  // first UV set 0..1 over the quad, opaque white vertex colours, dynamic.
  static std::unique_ptr<Engine::Mesh> CreatePlaneMesh(float width, float height);
  static std::unique_ptr<Engine::Mesh> CreatePlaneMesh(Engine::Vector2 size);

  static void ChangeMeshSize(Engine::Mesh* mesh, float width, float height);
  static void ChangeMeshColor(Engine::Mesh* mesh, const Engine::Color& color);
  // Channel 1 (the second UV set): each corner of the stamp, rotated by
  // `rotation` degrees about its centre, in canvas texture coordinates
  // ((corner - canvasPosition) / canvas size + 0.5).
  static void UpdateMeshUV2(Engine::Mesh* mesh, float swatchWidth, float swatchHeight,
                            Engine::Vector2 swatchPosition, float rotation, float canvasWidth,
                            float canvasHeight, Engine::Vector2 canvasPosition);
  // Channel 3 (the fourth UV set): `uv` on all six vertices.
  static void UpdateMeshUV3(Engine::Mesh* mesh, Engine::Vector2 uv);
};

}  // namespace FernHall::Games::Painting::Utils
