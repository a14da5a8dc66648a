#include "painting/canvas/painting_mesh_util.h"

#include <array>
#include <cmath>

#include "engine/render/mesh.h"

namespace FernHall::Games::Painting::Utils {

namespace {
// Scratch arrays, overwritten by every call; meshes take copies.
std::array<Engine::Vector2, 6> s_uvs;
std::array<Engine::Color, 6> s_colors;
std::array<Engine::Vector3, 6> s_vertices;
Engine::Vector3 s_point;

// Corner signs of the six vertices, in vertex order.
constexpr float kSignX[6] = {-1, -1, 1, 1, 1, -1};
constexpr float kSignY[6] = {-1, 1, -1, -1, 1, 1};
constexpr int kTriangles[6] = {0, 1, 2, 3, 5, 4};
constexpr float kDegToRad = 0.017453292f;
}  // namespace

void PaintingMeshUtil::FillVertices(float width, float height) {
  for (int i = 0; i < 6; ++i) {
    s_point = {kSignX[i] * width / 2, kSignY[i] * height / 2, 0};
    s_vertices[i] = s_point;
  }
}

std::unique_ptr<Engine::Mesh> PaintingMeshUtil::CreatePlaneMesh(float width, float height) {
  auto mesh = std::make_unique<Engine::Mesh>();
  mesh->MarkDynamic();
  FillVertices(width, height);
  for (int i = 0; i < 6; ++i) {
    s_uvs[i] = {kSignX[i] > 0 ? 1.0f : 0.0f, kSignY[i] > 0 ? 1.0f : 0.0f};
    s_colors[i] = Engine::Color::white();
  }
  mesh->SetVertices(s_vertices);
  mesh->SetUVs(0, s_uvs);
  mesh->SetColors(s_colors);
  mesh->SetTriangles(kTriangles);
  mesh->RecalculateBounds();
  return mesh;
}

std::unique_ptr<Engine::Mesh> PaintingMeshUtil::CreatePlaneMesh(Engine::Vector2 size) {
  return CreatePlaneMesh(size.x, size.y);
}

void PaintingMeshUtil::ChangeMeshSize(Engine::Mesh* mesh, float width, float height) {
  if (!mesh) return;
  FillVertices(width, height);
  mesh->SetVertices(s_vertices);
  mesh->RecalculateBounds();
}

void PaintingMeshUtil::ChangeMeshColor(Engine::Mesh* mesh, const Engine::Color& color) {
  if (!mesh) return;
  s_colors.fill(color);
  mesh->SetColors(s_colors);
}

void PaintingMeshUtil::UpdateMeshUV2(Engine::Mesh* mesh, float swatchWidth, float swatchHeight,
                                     Engine::Vector2 swatchPosition, float rotation, float canvasWidth,
                                     float canvasHeight, Engine::Vector2 canvasPosition) {
  if (!mesh) return;
  const float s = std::sin(rotation * kDegToRad), c = std::cos(rotation * kDegToRad);
  const float hw = swatchWidth / 2, hh = swatchHeight / 2;
  for (int i = 0; i < 6; ++i) {
    const float x = kSignX[i] * hw, y = kSignY[i] * hh;
    const Engine::Vector2 corner = swatchPosition + Engine::Vector2{x * c - y * s, x * s + y * c};
    s_uvs[i] = {(corner.x - canvasPosition.x) / canvasWidth + 0.5f,
                (corner.y - canvasPosition.y) / canvasHeight + 0.5f};
  }
  mesh->SetUVs(1, s_uvs);
}

void PaintingMeshUtil::UpdateMeshUV3(Engine::Mesh* mesh, Engine::Vector2 uv) {
  if (!mesh) return;
  s_uvs.fill(uv);
  mesh->SetUVs(3, s_uvs);
}

}  // namespace FernHall::Games::Painting::Utils
