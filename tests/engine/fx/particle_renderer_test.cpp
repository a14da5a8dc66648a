/*
 * Emits two particles at known places, draws them into a small render target and checks single
 * pixels, vertex count and bounds. Nothing moves between emitting and drawing, so the expected
 * pixels follow directly from position and size.
 */
#include "engine/fx/particle_system_renderer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/fx/particle_system.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_view.h"
#include "engine/render/texture2d.h"
#include "tests/support/test_support.h"

namespace {
using namespace Engine;

class ParticleRendererTest : public Marrowfen::Testing::EngineTest {};

TEST_F(ParticleRendererTest, DrawsEachParticleAsATintedQuadWhereItIs) {
  // Created inactive so that the settings are in place before the particle system wakes.
  GameObject* go = GameObject::CreateInactive("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();
  auto* renderer = go->AddComponent<ParticleSystemRenderer>();
  ParticleSettings& s = ps->Settings();
  s.playOnAwake = false;
  // No speed and a point shape keep each particle exactly where it was emitted.
  s.startSpeed = 0;
  s.startLifetime = 10;
  s.startSize = 10;
  s.shape = ParticleShape::Point;
  // In world space the first particle stays behind when the object moves on for the second.
  s.simulationSpace = ParticleSimulationSpace::World;
  go->SetActive(true);
  // World units are pixels in a pixel-space view.
  go->GetTransform()->SetPosition({16, 16, 0});
  ps->SetStartColor(Color::red());
  ps->Emit(1);
  go->GetTransform()->SetPosition({44, 40, 0});
  ps->SetStartColor(Color(0, 0, 1, 0.5f));
  ps->Emit(1);

  RenderTexture target(64, 64);
  target.Create();
  // Clearing applies to the active target, so it is set just for that call.
  RenderTexture::SetActive(&target);
  Graphics::ClearRenderTarget(false, true, Color::black());
  RenderTexture::SetActive(nullptr);
  renderer->Draw(RenderView::PixelSpace(&target));

  // Six vertices per particle, as two separate triangles need.
  EXPECT_EQ(renderer->LastMesh().VertexCount(), 12);
  auto at = [&](int x, int y) { return target.Row(y)[x]; };
  EXPECT_EQ(at(16, 16), Color32(255, 0, 0, 255));
  // The quad reaches 5 pixels from (16,16), so it spans 11 to 21 on both axes.
  EXPECT_EQ(at(12, 20), Color32(255, 0, 0, 255));  // inside the 10 x 10 quad
  EXPECT_EQ(at(23, 16), Color32(0, 0, 0, 255));    // outside it
  Color32 blended = at(44, 40);                    // half-transparent blue over black
  EXPECT_NEAR(blended.b, 128, 2);
  EXPECT_EQ(blended.r, 0);
  EXPECT_EQ(at(32, 32), Color32(0, 0, 0, 255));

  Bounds b = renderer->GetBounds();
  // 16 - 5 = 11 on the left and 44 + 5 = 49 on the right.
  EXPECT_LE(b.min().x, 11);
  EXPECT_GE(b.max().x, 49);

  Texture2D copy(64, 64);
  // ReadPixels copies from the active target, so it has to be set again.
  RenderTexture::SetActive(&target);
  copy.ReadPixels(Rect(0, 0, 64, 64), 0, 0);
  RenderTexture::SetActive(nullptr);
  std::vector<uint8_t> png = copy.EncodeToPNG();
  // Left in the test temp folder for a look at what was drawn.
  std::ofstream(::testing::TempDir() + "marrowfen_particles.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

}  // namespace
