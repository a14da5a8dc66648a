#include <gtest/gtest.h>

#include <vector>

#include "engine/render/detail/fill.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace Engine;
using RenderTest::DrawPixels;
using RenderTest::StampQuad;

// One pixel target filled with `dst`, then one "Sprites/Default" quad of
// colour `src` over it.
Color32 Over(Color32 dst, Color src, int times = 1) {
  RenderTexture rt(1, 1);
  rt.Create();
  rt.Row(0)[0] = dst;
  auto quad = StampQuad(1, 1);
  const Color colors[6] = {src, src, src, src, src, src};
  quad->SetColors(colors);
  Material material(Shader::Find("Sprites/Default"));
  for (int i = 0; i < times; ++i) DrawPixels(rt, *quad, material, Matrix4x4::Translate({0.5f, 0.5f, 0}));
  return rt.Row(0)[0];
}

TEST(Blending, OverKeepsStraightColourOnTransparentAndLerpsOnOpaque) {
  struct Case {
    const char* name;
    Color32 dst;
    Color src;
    int times;
    Color32 expected;
  } cases[] = {
      // On a transparent canvas the colour stays the stamp's: no darkening toward black.
      {"half red on clear", {0, 0, 0, 0}, {1, 0, 0, 0.5f}, 1, {255, 0, 0, 128}},
      {"half red twice on clear", {0, 0, 0, 0}, {1, 0, 0, 0.5f}, 2, {255, 0, 0, 192}},
      {"faint blue on clear", {0, 0, 0, 0}, {0, 0, 1, 0.1f}, 1, {0, 0, 255, 26}},
      // Transparent black pixels with leftover colour still take the stamp's colour.
      {"green on clear white", {255, 255, 255, 0}, {0, 1, 0, 0.5f}, 1, {0, 255, 0, 128}},
      // Half-transparent destination: colours mix by their alpha weights.
      {"red over half blue", {0, 0, 255, 128}, {1, 0, 0, 0.5f}, 1, {170, 0, 85, 192}},
      // Opaque destination: a plain lerp, alpha stays 255.
      {"half red on white", {255, 255, 255, 255}, {1, 0, 0, 0.5f}, 1, {255, 127, 127, 255}},
      {"opaque over anything", {10, 20, 30, 40}, {0.2f, 0.4f, 0.6f, 1}, 1, {51, 102, 153, 255}},
      {"zero alpha leaves the pixel", {10, 20, 30, 40}, {1, 1, 1, 0}, 1, {10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    Color32 got = Over(c.dst, c.src, c.times);
    EXPECT_NEAR(got.r, c.expected.r, 1) << c.name;
    EXPECT_NEAR(got.g, c.expected.g, 1) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 1) << c.name;
    EXPECT_NEAR(got.a, c.expected.a, 1) << c.name;
  }
}

}  // namespace

namespace {

TEST(FillPixels, FillsExactlyTheRunAtAnyAlignmentAndSize) {
  // Short runs at every start within a vector, and one run big enough for
  // streaming stores; the pixels either side stay as they were.
  const Engine::Color32 colour(10, 20, 30, 40), guard(1, 2, 3, 4);
  struct Case {
    size_t start, count;
  } cases[] = {{0, 0}, {1, 1}, {3, 7}, {5, 8}, {7, 9}, {0, 64}, {2, 61}, {6, 300}, {1, 400000}};
  for (const Case& c : cases) {
    std::vector<Engine::Color32> pixels(c.start + c.count + 9, guard);
    Engine::detail::FillPixels(pixels.data() + c.start, c.count, colour);
    for (size_t i = 0; i < pixels.size(); ++i) {
      bool inside = i >= c.start && i < c.start + c.count;
      ASSERT_EQ(pixels[i], inside ? colour : guard) << "run " << c.start << "+" << c.count << ", pixel " << i;
    }
  }
}

}  // namespace

namespace {

using namespace Engine;
using RenderTest::DrawPixels;
using RenderTest::StampQuad;

// A texture that keeps its wholly transparent rows (a label's line box)
// skips them when blended over, with the same pixels as one that does not:
// drawn tinted at fractions of a pixel (bilinear rows on both sides of the
// empty ones) and unscaled at texel centres, over a picture.
TEST(Blending, KnownTransparentRowsBlendTheSamePixels) {
  auto make = [](bool keep) {
    auto t = std::make_unique<Texture2D>(12, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool ink = y >= 3 && y <= 6 && x >= 2 && x <= 9;
        t->PixelData()[y * 12 + x] = ink ? Color32(255, 255, 255, uint8_t(40 + 20 * x)) : Color32(255, 255, 255, 0);
      }
    t->SetWrapMode(TextureWrapMode::Clamp);
    t->Apply();
    if (keep) t->KeepClearRows();
    return t;
  };
  auto known = make(true), unknown = make(false);
  ASSERT_NE(known->ClearRows(), nullptr);
  EXPECT_EQ(unknown->ClearRows(), nullptr);
  for (Vector2 at : {Vector2(10.3f, 9.6f), Vector2(10, 9)}) {
    SCOPED_TRACE(at.x);
    std::vector<Color32> drawn[2];
    for (int k = 0; k < 2; ++k) {
      RenderTexture rt(24, 20);
      rt.Create();
      for (int i = 0; i < 24 * 20; ++i) rt.PixelData()[i] = Color32(uint8_t(i * 7), uint8_t(i * 3), 90, 255);
      auto quad = StampQuad(12, 10);
      const Color ink(0.2f, 0.3f, 0.9f, 1);
      const Color colors[6] = {ink, ink, ink, ink, ink, ink};
      quad->SetColors(colors);
      Material material(Shader::Find("UI/Default"));
      material.SetTexture("_MainTex", k == 0 ? known.get() : unknown.get());
      DrawPixels(rt, *quad, material, Matrix4x4::Translate({at.x + 0.0f, at.y, 0}));
      drawn[k].assign(rt.PixelData(), rt.PixelData() + 24 * 20);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
  }
  // Pixels that change afterwards are not taken for the kept rows.
  known->PixelData()[0] = Color32(1, 2, 3, 4);
  known->Apply();
  EXPECT_EQ(known->ClearRows(), nullptr);
}

}  // namespace
