/*
 * Builds the six-vertex quad mesh used for stamps and rewrites its data in place. Creation sets UV
 * set 0, colours, triangles and corners; each later call replaces one kind of vertex data and
 * leaves the rest alone. The scratch arrays are shared by these functions, so each one fills all
 * six entries before handing them to the mesh.
 */
#include "painting/brush/material/detail/swatch_quad.h"

#include <array>
#include <cmath>

#include "engine/render/mesh.h"

namespace FernHall::Utils::detail {

namespace {
std::array<Engine::Vector2, 6> s_uvs;
std::array<Engine::Color, 6> s_colors;
std::array<Engine::Vector3, 6> s_vertices;

constexpr float kSignX[6] = {-1, -1, 1, 1, 1, -1};
constexpr float kSignY[6] = {-1, 1, -1, -1, 1, 1};
// The second triangle takes vertex 5 before 4 so that both triangles wind the same way, clockwise
// with y up.
constexpr int kTriangles[6] = {0, 1, 2, 3, 5, 4};
constexpr float kDegToRad = 0.017453292f;

void SetCorners(Engine::Mesh& mesh, float width, float height) {
  for (int i = 0; i < 6; ++i) s_vertices[i] = {kSignX[i] * width / 2, kSignY[i] * height / 2, 0};
  mesh.SetVertices(s_vertices);
  mesh.RecalculateBounds();
}
}  // namespace

std::unique_ptr<Engine::Mesh> CreateSwatchQuad(float width, float height) {
  auto mesh = std::make_unique<Engine::Mesh>();
  mesh->MarkDynamic();
  for (int i = 0; i < 6; ++i) s_uvs[i] = {kSignX[i] > 0 ? 1.0f : 0.0f, kSignY[i] > 0 ? 1.0f : 0.0f};
  s_colors.fill(Engine::Color::white());
  mesh->SetUVs(0, s_uvs);
  mesh->SetColors(s_colors);
  mesh->SetTriangles(kTriangles);
  SetCorners(*mesh, width, height);
  return mesh;
}

void ResizeSwatchQuad(Engine::Mesh& mesh, float width, float height) { SetCorners(mesh, width, height); }

void ColorSwatchQuad(Engine::Mesh& mesh, const Engine::Color& color) {
  s_colors.fill(color);
  mesh.SetColors(s_colors);
}

void SwatchCanvasUV(Engine::Mesh& mesh, float width, float height, Engine::Vector2 position, float rotation,
                    float renderWidth, float renderHeight, Engine::Vector2 canvasPosition) {
  const float s = std::sin(rotation * kDegToRad), c = std::cos(rotation * kDegToRad);
  for (int i = 0; i < 6; ++i) {
    const float x = kSignX[i] * width / 2, y = kSignY[i] * height / 2;
    // The mesh's own vertices stay unrotated, so the rotation has to be worked into these
    // coordinates here.
    const float cx = position.x + x * c - y * s, cy = position.y + x * s + y * c;
    // With a render width of 200, a corner 50 units right of the canvas centre gets 50 / 200 + 0.5
    // = 0.75.
    s_uvs[i] = {(cx - canvasPosition.x) / renderWidth + 0.5f, (cy - canvasPosition.y) / renderHeight + 0.5f};
  }
  mesh.SetUVs(1, s_uvs);
}

void SwatchConstantUV3(Engine::Mesh& mesh, Engine::Vector2 uv) {
  s_uvs.fill(uv);
  mesh.SetUVs(3, s_uvs);
}

}  // namespace FernHall::Utils::detail
