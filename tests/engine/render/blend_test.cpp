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
