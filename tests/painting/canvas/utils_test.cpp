// Quad layout and stamp texture coordinates; render texture sizing.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "painting/canvas/painting_mesh_util.h"
#include "painting/canvas/painting_texture_util.h"

namespace {

using FernHall::Games::Painting::Utils::PaintingMeshUtil;
using FernHall::Games::Painting::Utils::PaintingTextureUtil;

// Compares within 1e-5 per component, as the coordinates come out of float rotation and division.
void ExpectNear(Engine::Vector2 actual, Engine::Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// The quad is centred on the origin, so 100 x 50 spans -50..50 and -25..25. Its two triangles
// share no vertices: 2 and 3 are the same corner, and so are 1 and 5. The index order 3, 5, 4
// gives the second triangle the same winding as the first.
TEST(PaintingMeshUtil, PlaneMeshHasTheSharedQuadLayout) {
  auto mesh = PaintingMeshUtil::CreatePlaneMesh(100, 50);
  ASSERT_EQ(mesh->VertexCount(), 6);
  const Engine::Vector3 expected[6] = {{-50, -25, 0}, {-50, 25, 0}, {50, -25, 0}, {50, -25, 0}, {50, 25, 0}, {-50, 25, 0}};
  const Engine::Vector2 uv[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(mesh->Vertices()[i], expected[i]) << i;
    EXPECT_EQ(mesh->UVs(0)[i], uv[i]) << i;
    EXPECT_EQ(mesh->Colors()[i], Engine::Color::white()) << i;
  }
  EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 3, 5, 4}));
  EXPECT_TRUE(mesh->IsDynamic());

  PaintingMeshUtil::ChangeMeshSize(mesh.get(), 10, 20);
  EXPECT_EQ(mesh->Vertices()[4], Engine::Vector3(5, 10, 0));
  PaintingMeshUtil::ChangeMeshColor(mesh.get(), {1, 0, 0, 0.5f});
  EXPECT_EQ(mesh->Colors()[5], Engine::Color(1, 0, 0, 0.5f));
}

TEST(PaintingMeshUtil, StampCornersMapToCanvasCoordinates) {
  auto mesh = PaintingMeshUtil::CreatePlaneMesh(10, 20);
  // A 10 x 20 stamp at the centre of a 100 x 100 canvas, turned by 90 degrees.
  PaintingMeshUtil::UpdateMeshUV2(mesh.get(), 10, 20, {0, 0}, 90, 100, 100, {0, 0});
  // Corner 0 is (-5, -10); a quarter turn makes it (10, -5), and from the canvas centre that is
  // (60, 45) of 100, or (0.6, 0.45).
  ExpectNear(mesh->UVs(1)[0], {0.6f, 0.45f});
  ExpectNear(mesh->UVs(1)[4], {0.4f, 0.55f});
  // Both triangles must agree on their shared corner, or the stamp would tear along the diagonal.
  ExpectNear(mesh->UVs(1)[2], mesh->UVs(1)[3]);
  // Unrotated, off-centre stamp on a canvas that is not at the origin.
  PaintingMeshUtil::UpdateMeshUV2(mesh.get(), 10, 20, {60, 40}, 0, 200, 100, {50, 50});
  // The stamp sits at (10, -10) from the canvas centre, so corner 0 is at (5, -20): (5 + 100) /
  // 200 = 0.525 and (-20 + 50) / 100 = 0.3.
  ExpectNear(mesh->UVs(1)[0], {0.525f, 0.3f});
  ExpectNear(mesh->UVs(1)[4], {0.575f, 0.5f});

  // Fills channel index 3 with one value for all six vertices, while UpdateMeshUV2 writes index 1.
  PaintingMeshUtil::UpdateMeshUV3(mesh.get(), {0.25f, 0.75f});
  ASSERT_EQ(mesh->UVs(3).size(), 6u);
  for (const auto& uv : mesh->UVs(3)) EXPECT_EQ(uv, Engine::Vector2(0.25f, 0.75f));
}

TEST(PaintingTextureUtil, RenderTexturesRoundUpAndAreKeptWhenTheSizeHolds) {
  auto rt = PaintingTextureUtil::CreateRenderTexture(99.2f, 50);
  EXPECT_EQ(rt->Width(), 100);
  EXPECT_EQ(rt->Height(), 50);
  EXPECT_EQ(rt->GetFilterMode(), Engine::FilterMode::Point);
  EXPECT_EQ(rt->Depth(), 0);

  Engine::RenderTexture* before = rt.get();
  // Ownership goes in and comes back: the same texture if the size holds, else a new one. The old
  // address is kept for comparison and must not be used after a resize.
  rt = PaintingTextureUtil::UpdateRenderTextureSize(std::move(rt), 100, 50);
  EXPECT_EQ(rt.get(), before);
  rt = PaintingTextureUtil::UpdateRenderTextureSize(std::move(rt), 64, 32);
  EXPECT_NE(rt.get(), before);
  EXPECT_EQ(rt->Width(), 64);
  EXPECT_EQ(rt->Height(), 32);

  Engine::Material material(Engine::Shader::Find("Unlit/Texture"));
  // The caller owns the returned texture and the material points to it, so it has to be kept while
  // the material draws with it.
  auto onMaterial = PaintingTextureUtil::SetupRenderTextureOnMaterial(&material, 16, 8);
  EXPECT_EQ(material.MainTexture(), onMaterial.get());
}

}  // namespace
