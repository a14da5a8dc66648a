// Stickers stamped into a canvas: the picture lands centred where it was
// placed at its scale, its see-through pixels leave the drawing as it was,
// the page's mask clips it, it is one undo step, and it is saved with the
// drawing. A sticker without a picture or a size is refused with a log line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/image/image.h"
#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;

constexpr Engine::Color32 kPaper{250, 245, 230, 255};
constexpr Engine::Color32 kRed{230, 20, 40, 255};

// A 10 x 10 sticker: a red 6 x 6 square in the middle of see-through pixels.
std::unique_ptr<Engine::Texture2D> RedSquareArt() {
  auto art = std::make_unique<Engine::Texture2D>(10, 10);
  art->Fill({0, 0, 0, 0});
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 8; ++x) art->SetPixel(x, y, Engine::Color(kRed));
  art->Apply();
  return art;
}

// Within a level or two: bilinear sampling rounds at the picture's edges.
bool Near(Engine::Color32 a, Engine::Color32 b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 && std::abs(a.a - b.a) <= 2;
}

class StickerStampTest : public CanvasTest {
 protected:
  // A 120 x 90 page of paper whose mask leaves out its left 20 columns.
  PaintingCanvasController* Page() {
    Painting::PaintingPageCanvas entry = Entry(120, 90, true, true);
    auto mask = MakeSprite(120, 90, kPaper, 1, "Mask");
    Engine::Texture2D* pixels = mask->GetTexture();
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 20; ++x) pixels->SetPixel(x, y, Engine::Color(0, 0, 0, 0));
    pixels->Apply();
    entry.SetMaskSprite(mask);
    return AddCanvas(entry, "stickers");
  }
};

TEST_F(StickerStampTest, LandsCentredAtItsScaleInsideTheMaskAsOneUndoStepAndIsSaved) {
  PaintingCanvasController* canvas = Page();
  auto art = RedSquareArt();
  // World (0, 0) is canvas pixel (60, 45); at scale 3 the red square spans 18 pixels: x and y 51..68 and 36..53.
  canvas->StampSticker("square", art.get(), {0, 0}, 3);
  Frames(1);
  EXPECT_EQ(PixelAt(canvas, 60, 45), kRed);
  EXPECT_TRUE(Near(PixelAt(canvas, 52, 37), kRed)) << "the red square's corners";
  EXPECT_TRUE(Near(PixelAt(canvas, 67, 52), kRed));
  EXPECT_EQ(PixelAt(canvas, 48, 45), kPaper) << "the sticker's see-through edge leaves the paper";
  EXPECT_EQ(PixelAt(canvas, 72, 45), kPaper);
  EXPECT_EQ(m_logic->history().StepCount(), 1);

  // Half over the left edge of the mask: only the part on the page is stamped.
  canvas->StampSticker("square", art.get(), {-40, 0}, 3);  // red from x 11 to 28
  Frames(1);
  EXPECT_EQ(PixelAt(canvas, 24, 45), kRed);
  EXPECT_EQ(PixelAt(canvas, 15, 45).a, 0) << "outside the mask nothing is drawn";
  EXPECT_EQ(m_logic->history().StepCount(), 2);

  m_logic->Undo();
  Frames(1);
  EXPECT_EQ(PixelAt(canvas, 24, 45), kPaper) << "undo takes the last sticker away";
  EXPECT_EQ(PixelAt(canvas, 60, 45), kRed) << "and only that one";

  ASSERT_TRUE(RunUntil([&] { return !canvas->IsSaveDue() && !canvas->IsSaving(); }));
  PaintingCanvasController::WaitForPendingSaves();
  Engine::ImageData saved;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(*canvas->PngPath()), saved, error)) << error;
  const uint8_t* centre = saved.Row(45) + 60 * 4;
  EXPECT_EQ(Engine::Color32(centre[0], centre[1], centre[2], centre[3]), kRed) << "the saved picture has the sticker";
}

TEST_F(StickerStampTest, TurnedStickersTurnAboutTheirCentre) {
  PaintingCanvasController* canvas = Page();
  // A 20 x 4 bar turned a quarter: 4 wide and 20 high on the canvas.
  auto bar = std::make_unique<Engine::Texture2D>(20, 4);
  bar->Fill(kRed);
  bar->Apply();
  canvas->StampSticker("bar", bar.get(), {10, 0}, 1, 90);
  Frames(1);
  EXPECT_EQ(PixelAt(canvas, 70, 53), kRed);
  EXPECT_EQ(PixelAt(canvas, 70, 37), kRed);
  EXPECT_EQ(PixelAt(canvas, 78, 45), kPaper) << "the unturned bar would reach here";
}

TEST_F(StickerStampTest, AStickerWithoutAPictureOrASizeIsRefusedWithOneLogLine) {
  PaintingCanvasController* canvas = Page();
  auto art = RedSquareArt();
  const size_t recordBefore = canvas->strokeRecord().Size();
  struct Case {
    const char* what;
    Engine::Texture2D* art;
    float scale;
    const char* reason;
  };
  const Case cases[] = {{"no picture", nullptr, 2, "has no picture"},
                        {"zero scale", art.get(), 0, "has no size"},
                        {"negative scale", art.get(), -1, "has no size"}};
  for (const Case& c : cases) {
    Engine::LogCapture log;
    canvas->StampSticker("cat", c.art, {0, 0}, c.scale);
    Frames(1);
    EXPECT_EQ(log.CountContaining("[PaintingCanvasController] Sticker 'cat' " + std::string(c.reason)), 1) << c.what;
  }
  EXPECT_EQ(PixelAt(canvas, 60, 45), kPaper);
  EXPECT_EQ(canvas->strokeRecord().Size(), recordBefore) << "nothing was recorded";
  EXPECT_EQ(m_logic->history().StepCount(), 0);
}

}  // namespace
}  // namespace Marrowfen::Testing
