// The authored eraser brush on a real canvas: it paints back the page's
// starting picture (the mask drawing, or the paper) under a soft dab, and
// with region painting on it stays inside the region the line began in.
#include <gtest/gtest.h>

#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_asset_resolver.h"
#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;

constexpr Engine::Color32 kRed{255, 0, 0, 255};

class EraserTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Tools::PaintingBrushAssetResolver::Install();
    m_eraser = Tools::PaintingBrushLoader::LoadFile(SourcePath("content/brushes/eraser.json"));
    ASSERT_NE(m_eraser, nullptr);
  }
  // Covers the whole canvas in red (the plain brush), then erases a
  // horizontal line through the middle from x = -30 to 30.
  void PaintThenErase(PaintingCanvasController* canvas, bool regions) {
    m_logic->lineConfig().brush = m_brush.brush.get();
    m_logic->lineConfig().pointColor.SetColor({1, 0, 0, 1});
    m_brush.node->side = 200;
    canvas->BeginLine(1, {0, 0});
    canvas->EndLine(1, {0, 0});
    Frames(1);
    ASSERT_EQ(PixelAt(canvas, 5, 5), kRed);
    m_logic->lineConfig().brush = m_eraser.get();
    m_logic->lineConfig().paintRegions = regions;
    canvas->BeginLine(2, {-30, 0});
    Frames(1);
    for (float x = -25; x <= 30; x += 5) {
      canvas->ContinueLine(2, {x, 0}, true);
      Frames(1);
    }
    canvas->EndLine(2, {30, 0});
    Frames(1);
  }

  std::shared_ptr<Tools::PaintingBrush> m_eraser;
};

TEST_F(EraserTest, RestoresTheStartingPictureUnderTheDabWithASoftEdge) {
  struct Case {
    const char* name;
    bool transparent, withMask;
    Engine::Color32 start;  // the starting picture at the erased line
  };
  const Case cases[] = {
      {"white paper", false, false, {255, 255, 255, 255}},
      {"transparent page", true, false, {0, 0, 0, 0}},
      {"initial drawing", true, true, {20, 200, 90, 255}},
  };
  for (const Case& c : cases) {
    Painting::PaintingPageCanvas entry = Entry(100, 60, false, c.transparent);
    if (c.withMask) entry.SetMaskSprite(MakeSprite(100, 60, c.start, 1, "Mask"));
    PaintingCanvasController* canvas = AddCanvas(entry, c.name);
    PaintThenErase(canvas, false);
    EXPECT_EQ(PixelAt(canvas, 50, 30), c.start) << c.name << ": the middle of the line";
    EXPECT_EQ(PixelAt(canvas, 50, 2), kRed) << c.name << ": far from the line";
    // Across the dab's rim the red fades towards the start: at least one
    // pixel on the way out is neither.
    int between = 0;
    for (int y = 30; y < 60; ++y) {
      const Engine::Color32 p = PixelAt(canvas, 50, y);
      between += !(p == c.start) && !(p == kRed);
    }
    EXPECT_GT(between, 0) << c.name << ": a soft edge";
    Engine::DestroyImmediate(canvas->GetGameObject());
    m_logic->ClearCanvases();
  }
}

TEST_F(EraserTest, RegionPaintingErasesOnlyTheRegionTheLineBeganIn) {
  Painting::PaintingPageCanvas entry = Entry(100, 60, false, false);
  entry.SetRegionTexture(MakeSplitTexture(100, 60, {200, 0, 0, 255}, {0, 0, 200, 255}));
  PaintingCanvasController* canvas = AddCanvas(entry, "regions");
  PaintThenErase(canvas, true);  // begins in the left half, crosses into the right
  EXPECT_EQ(PixelAt(canvas, 30, 30), Engine::Color32(255, 255, 255, 255));
  EXPECT_EQ(PixelAt(canvas, 70, 30), kRed);
}

}  // namespace
}  // namespace Marrowfen::Testing
