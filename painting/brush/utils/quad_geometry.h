#pragma once
// The six-vertex quad every brush stamp and the canvas's drawing layer are
// drawn with: vertices (-,-) (-,+) (+,-) (+,-) (+,+) (-,+) centred on the
// origin, triangles (0,1,2) (3,5,4), UV set 0 spanning the quad. These
// functions build such a mesh and rewrite its size, colour and the extra UV
// sets the stamp shaders read. They fill static scratch arrays (the mesh
// copies them), so main thread only.
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {
class Mesh;
}

namespace FernHall::Games::Painting::Utils {

// Where a quad lies on a canvas, for its canvas texture coordinates.
struct QuadOnCanvas {
  Engine::Vector2 size;            // quad width and height, world units
  Engine::Vector2 position;        // quad centre, world units
  float rotation = 0;              // degrees, counter-clockwise about the centre
  Engine::Vector2 canvasSize;      // canvas render width and height, world units
  Engine::Vector2 canvasPosition;  // canvas centre, world units
};

// A new dynamic quad, width x height, opaque white vertex colours.
std::unique_ptr<Engine::Mesh> CreateQuadMesh(float width, float height);
void SetQuadSize(Engine::Mesh& mesh, float width, float height);
void SetQuadColor(Engine::Mesh& mesh, const Engine::Color& color);
// UV set 1: each rotated corner as (corner - canvasPosition) / canvasSize + 0.5.
void SetQuadCanvasUV(Engine::Mesh& mesh, const QuadOnCanvas& placement);
// UV set 3: `uv` on every vertex.
void SetQuadConstantUV3(Engine::Mesh& mesh, Engine::Vector2 uv);

}  // namespace FernHall::Games::Painting::Utils
