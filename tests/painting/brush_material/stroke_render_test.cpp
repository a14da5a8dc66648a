// Strokes through the authored brushes into a real render texture: the
// marker against a small expected picture, and confinement by the page's
// mask and regions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/painting/brush_material/swatch_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;
using FernHall::Games::Painting::Utils::PaintingMaterialCache;

// Each Stroke call feeds points through SwatchLine, which renders after every one. The picture is
// thus built up over many passes, as it is while a finger moves.
class StrokeRenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PaintingMaterialCache::Clear();
  }
  // A gentle arc from left to right, input every 6 units.
  static void Stroke(SwatchLine& line, float x0, float x1, float y) {
    // The count is rounded down and the points are then spread evenly: from -22 to 22 gives n = 7,
    // so 8 points about 6.3 apart. The stroke must be at least 6 long, or n is 0 and t divides
    // zero by zero.
    const int n = int((x1 - x0) / 6);
    for (int i = 0; i <= n; ++i) {
      const float t = float(i) / float(n);
      // The arc adds at most 2, at t = 0.5, and nothing at the ends. Only the final point is
      // flagged as last.
      line.Add({x0 + (x1 - x0) * t, y + 8 * t * (1 - t)}, i == n);
    }
  }
};

TEST_F(StrokeRenderTest, MarkerStrokeMatchesTheExpectedPicture) {
  auto marker = LoadContentBrush("marker.json");
  ASSERT_TRUE(marker);
  SwatchCanvas canvas(64, 32);
  SwatchLine line(canvas, marker.get());
  line.config.scale = 0.5f;
  line.config.spacing = 3;
  line.config.pointColor.SetColor({0.1f, 0.3f, 0.9f, 1});
  Stroke(line, -22, 22, -4);

  // Written before the comparison, so the picture is there to look at when a check below fails.
  const std::string out = DataDir() + "/marker_stroke.png";
  canvas.WritePng(out);
  if (const char* keep = std::getenv("MARROWFEN_KEEP_PICTURES")) canvas.WritePng(std::string(keep) + "/marker_stroke.png");
  int w = 0, h = 0;
  std::vector<Engine::Color32> expected;
  ASSERT_TRUE(ReadPng(CheckoutPath("tests/fixtures/brush_material/marker_stroke.png"), w, h, expected));
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 32);
  int worst = 0, painted = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Engine::Color32 a = canvas.Pixel(x, y), b = expected[size_t(y) * size_t(w) + size_t(x)];
      // The channels are widened to int before subtracting, so a difference cannot wrap. One
      // channel of one pixel is enough to set the worst value.
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      painted += a.a > 0;
    }
  EXPECT_LE(worst, 2) << "see " << out;
  // Keeps two blank pictures from passing as a match.
  EXPECT_GT(painted, 200);
  // Straight alpha on a clear canvas: the soft rim keeps the stroke's colour, not a dark fringe.
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const Engine::Color32 c = canvas.Pixel(x, y);
      // The blue of 0.9 is stored as about 230. Colour multiplied by alpha would fall to about 115
      // at half alpha and fail the check.
      if (c.a > 8) {
        ASSERT_GT(c.b, 200) << x << "," << y;
      }
    }
}

Engine::Color32 LeftRight(int x, int) { return x < 32 ? Engine::Color32(250, 0, 0, 255) : Engine::Color32(0, 250, 0, 255); }
// Measured from pixel centres around (32, 16) with radius 12. In row 16, x = 43 is inside (11.5² +
// 0.5² = 132.5, below 144) and x = 44 is outside (156.5).
Engine::Color32 Disc(int x, int y) {
  const float dx = x + 0.5f - 32, dy = y + 0.5f - 16;
  return Engine::Color32(255, 255, 255, dx * dx + dy * dy < 12 * 12 ? 255 : 0);
}

TEST_F(StrokeRenderTest, RegionsAndMaskConfineEveryBrush) {
  auto region = MakeTexture(64, 32, &LeftRight);
  auto mask = MakeTexture(64, 32, &Disc);
  struct Case {
    const char* brush;
    bool regions;  // false: confined by the mask instead
  };
  for (Case c : {Case{"marker.json", true}, Case{"crayon.json", true}, Case{"sparkle.json", true},
                 Case{"marker.json", false}, Case{"crayon.json", false}}) {
    SCOPED_TRACE(testing::Message() << c.brush << (c.regions ? " regions" : " mask"));
    auto brush = LoadContentBrush(c.brush);
    ASSERT_TRUE(brush);
    SwatchCanvas canvas(64, 32);
    canvas.region = region.get();
    // Both pictures are on the canvas in every case, so paintRegions alone decides which one
    // confines the stroke.
    canvas.mask = mask.get();
    SwatchLine line(canvas, brush.get());
    line.config.paintRegions = c.regions;
    line.config.scale = 1;
    line.config.spacing = 3;
    line.config.pointColor.SetColor({1, 0.5f, 0, 1});
    // Canvas x = 0 is pixel 32, so the region stroke starts at pixel 8 and runs on well into the
    // right half, where nothing may appear.
    Stroke(line, c.regions ? -24 : -30, 30, 0);  // begins in the left region / outside the disc

    int inside = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool allowed = c.regions ? x < 32 : Disc(x, y).a > 0;
        const Engine::Color32 p = canvas.Pixel(x, y);
        if (!allowed) {
          ASSERT_EQ(p, Engine::Color32(0, 0, 0, 0)) << x << "," << y;
        }
        inside += p.a > 0;
      }
    // Without this, a brush that paints nothing at all would pass.
    EXPECT_GT(inside, 30) << "the stroke is drawn where it may be";
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
