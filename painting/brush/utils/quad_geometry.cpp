/*
 * Builds six-vertex quads and rewrites their vertex data one array at a time. Each function fills
 * a whole scratch array before handing it to the mesh, so nothing from an earlier quad carries
 * over. Creation sets the parts that resizing leaves alone, then calls the resize function for the
 * vertices.
 */
#include "painting/brush/utils/quad_geometry.h"

#include <array>
#include <cmath>

#include "engine/render/mesh.h"

namespace FernHall::Games::Painting::Utils {

namespace {
// Scratch arrays, overwritten by every call; meshes take copies.
std::array<Engine::Vector2, 6> s_uvs;
std::array<Engine::Color, 6> s_colors;
std::array<Engine::Vector3, 6> s_vertices;

// Corner signs of the six vertices, in vertex order.
constexpr float kSignX[6] = {-1, -1, 1, 1, 1, -1};
constexpr float kSignY[6] = {-1, 1, -1, -1, 1, 1};
// The order 3, 5, 4 winds the second triangle clockwise like the first; 3, 4, 5 would turn it the
// other way.
constexpr int kTriangles[6] = {0, 1, 2, 3, 5, 4};
constexpr float kDegToRad = 0.017453292f;
}  // namespace

std::unique_ptr<Engine::Mesh> CreateQuadMesh(float width, float height) {
  auto mesh = std::make_unique<Engine::Mesh>();
  mesh->MarkDynamic();
  for (int i = 0; i < 6; ++i) s_uvs[i] = {kSignX[i] > 0 ? 1.0f : 0.0f, kSignY[i] > 0 ? 1.0f : 0.0f};
  s_colors.fill(Engine::Color::white());
  mesh->SetUVs(0, s_uvs);
  mesh->SetColors(s_colors);
  mesh->SetTriangles(kTriangles);
  SetQuadSize(*mesh, width, height);
  return mesh;
}

void SetQuadSize(Engine::Mesh& mesh, float width, float height) {
  for (int i = 0; i < 6; ++i) s_vertices[i] = {kSignX[i] * width / 2, kSignY[i] * height / 2, 0};
  mesh.SetVertices(s_vertices);
  // The bounds follow from the vertices, so they are renewed with each resize.
  mesh.RecalculateBounds();
}

void SetQuadColor(Engine::Mesh& mesh, const Engine::Color& color) {
  s_colors.fill(color);
  mesh.SetColors(s_colors);
}

void SetQuadCanvasUV(Engine::Mesh& mesh, const QuadOnCanvas& q) {
  const float s = std::sin(q.rotation * kDegToRad), c = std::cos(q.rotation * kDegToRad);
  const float hw = q.size.x / 2, hh = q.size.y / 2;
  for (int i = 0; i < 6; ++i) {
    const float x = kSignX[i] * hw, y = kSignY[i] * hh;
    const Engine::Vector2 corner = q.position + Engine::Vector2{x * c - y * s, x * s + y * c};
    // On a canvas 10 wide centred at 0, a corner at x = 2.5 gets u = 0.75. Corners beyond the
    // canvas fall outside 0..1, and neither canvas dimension may be zero.
    s_uvs[i] = {(corner.x - q.canvasPosition.x) / q.canvasSize.x + 0.5f,
                (corner.y - q.canvasPosition.y) / q.canvasSize.y + 0.5f};
  }
  mesh.SetUVs(1, s_uvs);
}

void SetQuadConstantUV3(Engine::Mesh& mesh, Engine::Vector2 uv) {
  s_uvs.fill(uv);
  mesh.SetUVs(3, s_uvs);
}

}  // namespace FernHall::Games::Painting::Utils
