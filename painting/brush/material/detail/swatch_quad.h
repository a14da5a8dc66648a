#pragma once
// The stamp quad: six vertices (-,-) (-,+) (+,-) (+,-) (+,+) (-,+) centred on
// the origin, triangles (0,1,2) (3,5,4), UV set 0 spanning the quad. The
// same layout as the canvas's plane meshes, which live above the brush
// engine and so cannot be reused from here. Rewrites go through static
// scratch arrays (the mesh copies them), so main thread only.
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {
class Mesh;
}

namespace FernHall::Utils::detail {

std::unique_ptr<Engine::Mesh> CreateSwatchQuad(float width, float height);
void ResizeSwatchQuad(Engine::Mesh& mesh, float width, float height);
void ColorSwatchQuad(Engine::Mesh& mesh, const Engine::Color& color);
// UV set 1: each corner of the quad rotated by `rotation` degrees about
// `position`, relative to the canvas centre, over the render size, + 0.5.
void SwatchCanvasUV(Engine::Mesh& mesh, float width, float height, Engine::Vector2 position, float rotation,
                    float renderWidth, float renderHeight, Engine::Vector2 canvasPosition);
// UV set 3: `uv` on every vertex.
void SwatchConstantUV3(Engine::Mesh& mesh, Engine::Vector2 uv);

}  // namespace FernHall::Utils::detail
