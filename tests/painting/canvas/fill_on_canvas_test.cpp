// The authored bucket brush played by fill processors on a real canvas:
// each fill ends on its own 31st frame and covers exactly its region.
#include <gtest/gtest.h>

#include "painting/brush/fill/painting_fill_processor.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_asset_resolver.h"
#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;

constexpr Engine::Color32 kClear{0, 0, 0, 0};

class FillOnCanvasTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Tools::PaintingBrushAssetResolver::Install();
    m_bucket = Tools::PaintingBrushLoader::LoadFile(SourcePath("content/brushes/bucket.json"));
    ASSERT_NE(m_bucket, nullptr);
    // Two regions: the left and the right half of a 64 x 48 canvas.
    Painting::PaintingPageCanvas entry = Entry(64, 48, false);
    entry.SetRegionTexture(MakeSplitTexture(64, 48, {200, 0, 0, 255}, {0, 0, 200, 255}));
    m_canvas = AddCanvas(entry, "fills");
  }
  void StartFill(int lineId, Engine::Vector2 at, Engine::Color colour) {
    Tools::PaintingLineConfig config = m_logic->lineConfig();
    config.brush = m_bucket.get();
    config.paintRegions = true;
    config.pointColor.SetColor(colour);
    auto* processor = Engine::GameObject::Create("Fill")->AddComponent<Painting::PaintingFillProcessor>();
    processor->Begin(lineId, at, std::vector<PaintingCanvasController*>{m_canvas}, config);
  }
  // Pixels of the left (x < 32) or right half that differ from `expected`.
  int Mismatches(bool left, Engine::Color32 expected) const {
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = left ? 0 : 32; x < (left ? 32 : 64); ++x) wrong += !(PixelAt(m_canvas, x, y) == expected);
    return wrong;
  }

  std::shared_ptr<Tools::PaintingBrush> m_bucket;
  PaintingCanvasController* m_canvas = nullptr;
};

TEST_F(FillOnCanvasTest, OverlappingFillsEachEndOnTheirThirtyFirstFrameInsideTheirRegion) {
  const Engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  StartFill(1, {-16, 0}, {1, 0, 0, 1});  // frame F
  Frames(10);
  StartFill(2, {16, 0}, {0, 0, 1, 1});  // frame F + 10
  Frames(20);                            // frame F + 30: both still running
  EXPECT_NE(m_canvas->LineContext(1), nullptr);
  EXPECT_NE(m_canvas->LineContext(2), nullptr);
  EXPECT_EQ(Mismatches(true, kClear), 0);
  Frames(1);  // F + 31: the first fill ends and stamps its region only
  EXPECT_EQ(m_canvas->LineContext(1), nullptr);
  EXPECT_NE(m_canvas->LineContext(2), nullptr);
  EXPECT_EQ(Mismatches(true, red), 0);
  EXPECT_EQ(Mismatches(false, kClear), 0);
  Frames(9);
  EXPECT_NE(m_canvas->LineContext(2), nullptr);
  Frames(1);  // F + 41
  EXPECT_EQ(m_canvas->LineContext(2), nullptr);
  EXPECT_EQ(Mismatches(true, red), 0);
  EXPECT_EQ(Mismatches(false, blue), 0);
}

}  // namespace
}  // namespace Marrowfen::Testing
