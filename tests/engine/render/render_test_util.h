#pragma once
// Helpers for render tests: a counting shader, pixel-space drawing, PNG dumps.
#include <string>

#include "engine/render/render.h"

namespace RenderTest {

// Adds 1 to the red channel of every pixel it covers, so coverage counts
// (0 = dropped, 2 = doubled) can be read back.
class CountShader final : public Engine::Shader {
 public:
  CountShader() : Engine::Shader("Test/Count") {}
  void Shade(const Engine::ShaderBindings&, const Engine::ShadeSpan& s) const override {
    for (int x = s.x0; x < s.x1; ++x) s.row[x].r = uint8_t(s.row[x].r + 1);
  }
};

inline Engine::Shader* Counter() {
  static Engine::Shader* shader = Engine::Shader::Register(std::make_unique<CountShader>());
  return shader;
}

// Draws `mesh` with `material` in pixel space: world units are target pixels.
inline void DrawPixels(Engine::RenderTexture& target, const Engine::Mesh& mesh, const Engine::Material& material,
                       const Engine::Matrix4x4& matrix = Engine::Matrix4x4::identity()) {
  Engine::Graphics::DrawMesh(mesh, matrix, material, Engine::RenderView::PixelSpace(&target));
}

// The six-vertex stamp quad of width w and height h centred on the origin,
// UV set 0 spanning it.
inline std::unique_ptr<Engine::Mesh> StampQuad(float w, float h) {
  auto m = std::make_unique<Engine::Mesh>();
  const Engine::Vector3 v[6] = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, -h / 2, 0},
                                {w / 2, -h / 2, 0},  {w / 2, h / 2, 0},  {-w / 2, h / 2, 0}};
  const Engine::Vector2 uv[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int tris[6] = {0, 1, 2, 3, 5, 4};
  m->SetVertices(v);
  m->SetUVs(0, uv);
  m->SetTriangles(tris);
  m->MarkDynamic();
  return m;
}

// Fills the texture with random colours and alphas from `seed`: any shift
// of where a draw samples it shows in the pixels.
void FillWithNoise(Engine::Texture2D& texture, int seed);

// Writes the texture as a PNG under the test output folder (for looking at).
void SavePng(const Engine::Texture& texture, const std::string& name);

}  // namespace RenderTest
