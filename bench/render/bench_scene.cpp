/*
 * Builds the canvas, textures, materials, quad and view that the render benchmarks draw with, and
 * paints a sample picture for the encoders. The constructor sets what stays fixed, including the
 * quad's triangles and first UV set; PrepareStamp then rewrites positions, colours and the second
 * UV set for each stamp. Callers draw the quad with the returned matrix before preparing the next
 * stamp, since there is only one quad. Materials and view hold plain pointers to textures the
 * scene owns, so the scene must outlive their use.
 */
#include "bench/render/bench_scene.h"

#include <cmath>

#include "engine/core/random.h"
#include "painting/brush/material/brush_shaders.h"

namespace RenderBench {

using namespace Engine;

Scene::Scene() {
  canvas = std::make_unique<RenderTexture>(kCanvasW, kCanvasH);
  canvas->Create();
  // A page's canvas starts filled with its opaque background colour.
  std::fill(canvas->PixelData(), canvas->PixelData() + size_t(kCanvasW) * kCanvasH, Color32(255, 255, 255, 255));
  brush = std::make_unique<Texture2D>(128, 128);
  brush->SetWrapMode(TextureWrapMode::Clamp);
  Random::InitState(11);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float dx = (x + 0.5f) / 64 - 1, dy = (y + 0.5f) / 64 - 1;
      // Full strength up to a sixth of the radius, fading to zero at the rim. Halfway out gives
      // 1.2 - 0.6 = 0.6, which the grain lowers to between 0.42 and 0.6.
      float a = std::clamp(1.2f - std::sqrt(dx * dx + dy * dy) * 1.2f, 0.0f, 1.0f) * Random::Range(0.7f, 1.0f);
      brush->SetPixel(x, y, Color(1, 1, 1, a));
    }
  mask = std::make_unique<Texture2D>(kCanvasW, kCanvasH);
  mask->SetFilterMode(FilterMode::Point);
  regions = std::make_unique<Texture2D>(kCanvasW, kCanvasH);
  // Colours identify regions, so blending neighbours would produce colours that belong to none.
  regions->SetFilterMode(FilterMode::Point);
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) {
      float ex = (x - kCanvasW / 2.0f) / (kCanvasW * 0.48f), ey = (y - kCanvasH / 2.0f) / (kCanvasH * 0.48f);
      mask->Row(y)[x] = ex * ex + ey * ey < 1 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 0);
      // 256-pixel cells, except the middle: one region of a third of the
      // canvas (1024 x 1024 around the centre), where the bucket pours.
      bool middle = x >= kCanvasW / 4 && x < kCanvasW * 3 / 4 && y >= kCanvasH / 2 - 512 && y < kCanvasH / 2 + 512;
      // Outer cells number 0 to 47, so 99 can't clash. The products wrap at 256, but 37 is odd, so
      // each number still gets its own red value.
      int cell = middle ? 99 : (x / 256) + (y / 256) * 8;
      regions->Row(y)[x] = Color32(uint8_t(cell * 37), uint8_t(cell * 91), uint8_t(cell * 53), 255);
    }
  FernHall::Games::Painting::Tools::EnsureBrushShaders();
  stamp = std::make_unique<Material>(Shader::Find("Brush/Stamp"));
  stamp->SetMainTexture(brush.get());
  stamp->SetTexture("_RegionTex", mask.get());
  region = std::make_unique<Material>(Shader::Find("Brush/StampRegion"));
  // The bucket's material draws a solid colour: no brush texture.
  region->SetTexture("_RegionTex", regions.get());
  // Origin (0.3, 0.4) is about pixel (614, 614), inside the middle region.
  region->SetFloat("_OriginX", 0.3f);
  region->SetFloat("_OriginY", 0.4f);
  // Copied only after the region map and origin are set, as only the brush texture is added here.
  regionBrush = Material::Copy(*region);
  regionBrush->SetMainTexture(brush.get());

  quad = std::make_unique<Mesh>();
  quad->MarkDynamic();
  const Vector2 uv[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The second triangle runs 3, 5, 4 to wind the same way as the first.
  const int tris[6] = {0, 1, 2, 3, 5, 4};
  quad->SetUVs(0, uv);
  quad->SetTriangles(tris);
  view.target = canvas.get();
  view.view = Matrix4x4::Scale({1, 1, -1});
  view.projection = Matrix4x4::Ortho(-kCanvasW / 2.0f, kCanvasW / 2.0f, -kCanvasH / 2.0f, kCanvasH / 2.0f, -1, 1000);
}

Matrix4x4 Scene::PrepareStamp(Vector2 pos, float size, float degrees, Color colour) {
  float h = size / 2, s = std::sin(degrees * 0.017453292f), c = std::cos(degrees * 0.017453292f);
  const Vector2 corners[6] = {{-h, -h}, {-h, h}, {h, -h}, {h, -h}, {h, h}, {-h, h}};
  Vector3 v[6];
  Vector2 uv2[6];
  Color colours[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = {corners[i].x, corners[i].y, 0};
    // The matrix rotates the drawn corners, but UV set 1 holds canvas positions, so the rotation
    // is repeated here. Size 64 at the centre, turned 90 degrees, sends corner (32, 32) to (-32,
    // 32), or UV (0.484, 0.521).
    Vector2 p = pos + Vector2(corners[i].x * c - corners[i].y * s, corners[i].x * s + corners[i].y * c);
    uv2[i] = {p.x / kCanvasW + 0.5f, p.y / kCanvasH + 0.5f};
    colours[i] = colour;
  }
  quad->SetVertices(v);
  quad->SetUVs(1, uv2);
  quad->SetColors(colours);
  return Matrix4x4::TRS({pos.x, pos.y, 0}, Quaternion::Euler({0, 0, degrees}), {1, 1, 1});
}

void PaintCanvas(Scene& scene, int stamps) {
  RenderTexture& canvas = *scene.canvas;
  std::fill(canvas.PixelData(), canvas.PixelData() + size_t(kCanvasW) * kCanvasH, Color32(255, 255, 255, 255));
  Random::InitState(5);
  // Strokes: runs of overlapping stamps along random walks, in a few colours.
  Vector2 pos;
  Color colour;
  for (int i = 0; i < stamps; ++i) {
    // Every 60 stamps a new stroke starts, so 4000 stamps make 67 strokes.
    if (i % 60 == 0) {
      pos = {Random::Range(-900.0f, 900.0f), Random::Range(-650.0f, 650.0f)};
      colour = Color::HSVToRGB(Random::Range(0.0f, 1.0f), 0.8f, 0.9f);
    }
    pos += Vector2(Random::Range(-4.0f, 12.0f), Random::Range(-6.0f, 6.0f));
    Matrix4x4 m = scene.PrepareStamp(pos, 48, Random::Range(0.0f, 360.0f), colour);
    Graphics::DrawMesh(*scene.quad, m, *scene.stamp, scene.view);
  }
  // Line art: dark outlines of a few boxes.
  for (int k = 0; k < 12; ++k) {
    // The last box spans x 1750 to 2049, so its final two columns wrap to 0 and 1.
    int x0 = 100 + k * 150, y0 = 200 + (k % 3) * 300;
    for (int y = y0; y < y0 + 400; ++y)
      for (int x = x0; x < x0 + 300; ++x)
        if (x - x0 < 4 || x0 + 300 - x <= 4 || y - y0 < 4 || y0 + 400 - y <= 4)
          canvas.Row(y % kCanvasH)[x % kCanvasW] = Color32(20, 20, 30, 255);
  }
}

}  // namespace RenderBench
