/*
 * Creates quad meshes and rewrites their size, colour and texture coordinates through the shared
 * quad geometry functions. The functions that change a mesh do so in place and ignore a null one.
 */
#include "painting/canvas/painting_mesh_util.h"

#include "engine/render/mesh.h"
#include "painting/brush/utils/quad_geometry.h"

namespace FernHall::Games::Painting::Utils {

std::unique_ptr<Engine::Mesh> PaintingMeshUtil::CreatePlaneMesh(float width, float height) {
  return CreateQuadMesh(width, height);
}

std::unique_ptr<Engine::Mesh> PaintingMeshUtil::CreatePlaneMesh(Engine::Vector2 size) {
  return CreateQuadMesh(size.x, size.y);
}

// The mesh object stays the same, so a mesh filter that holds it needs no new assignment;
// PaintingLayerDrawing relies on this when it is resized.
void PaintingMeshUtil::ChangeMeshSize(Engine::Mesh* mesh, float width, float height) {
  if (mesh) SetQuadSize(*mesh, width, height);
}

void PaintingMeshUtil::ChangeMeshColor(Engine::Mesh* mesh, const Engine::Color& color) {
  if (mesh) SetQuadColor(*mesh, color);
}

void PaintingMeshUtil::UpdateMeshUV2(Engine::Mesh* mesh, float swatchWidth, float swatchHeight,
                                     Engine::Vector2 swatchPosition, float rotation, float canvasWidth,
                                     float canvasHeight, Engine::Vector2 canvasPosition) {
  if (!mesh) return;
  // The values are matched by position: swatch size, swatch position, rotation, canvas size,
  // canvas position. Swapping the two sizes or positions would still compile.
  SetQuadCanvasUV(*mesh, {{swatchWidth, swatchHeight}, swatchPosition, rotation, {canvasWidth, canvasHeight},
                          canvasPosition});
}

// Takes a single uv for the whole mesh, not one per vertex.
void PaintingMeshUtil::UpdateMeshUV3(Engine::Mesh* mesh, Engine::Vector2 uv) {
  if (mesh) SetQuadConstantUV3(*mesh, uv);
}

}  // namespace FernHall::Games::Painting::Utils
