// Undo and redo of a page: changed tiles XOR-ed in and out of the drawing,
// steps taken when lines end, edits that wait for open lines, saves after
// an undo, and the memory thirty ordinary strokes take on a large page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/image/image.h"
#include "painting/brush/fill/painting_fill_processor.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_asset_resolver.h"
#include "painting/canvas/detail/save_worker.h"
#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::CanvasChange;
using Painting::PaintingCanvasController;
using Painting::PaintingCanvasSnapshot;

std::vector<Engine::Color32> Pixels(const Engine::Texture& t) {
  return {t.PixelData(), t.PixelData() + size_t(t.Width()) * size_t(t.Height())};
}

// Edge tiles (the sizes are not multiples of 32), single pixels, one bit of
// one channel, and a change that touches every tile.
TEST(CanvasSnapshotTest, CaptureAndApplyRestoreTheExactPixels) {
  Engine::Texture2D drawing(100, 70, Engine::TextureFormat::RGBA32, false);
  std::mt19937 random(7);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x) drawing.Row(y)[x] = {uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255};
  PaintingCanvasSnapshot snapshot;
  snapshot.Reset(drawing);
  EXPECT_TRUE(snapshot.Capture(drawing).Empty());

  const std::vector<Engine::Color32> start = Pixels(drawing);
  std::vector<std::vector<Engine::Color32>> states{start};
  std::vector<CanvasChange> changes;
  auto edit = [&](auto&& paint) {
    paint();
    changes.push_back(snapshot.Capture(drawing));
    states.push_back(Pixels(drawing));
  };
  edit([&] { drawing.Row(69)[99] = {1, 2, 3, 4}; });                  // the last, partial tile
  edit([&] { drawing.Row(0)[0].a ^= 1; });                            // one bit
  edit([&] { for (int y = 30; y < 40; ++y) for (int x = 20; x < 90; ++x) drawing.Row(y)[x] = {9, 9, 9, 9}; });
  edit([&] { for (int i = 0; i < 3000; ++i) drawing.Row(int(random() % 70))[random() % 100].g += 1; });
  EXPECT_EQ(changes[0].tiles, 1);
  EXPECT_EQ(changes[2].tiles, 6);  // rows 30..39 cross two bands, x 20..89 three columns
  EXPECT_EQ(changes[3].tiles, 12);

  for (int i = int(changes.size()) - 1; i >= 0; --i) {
    ASSERT_TRUE(snapshot.Apply(drawing, changes[size_t(i)]));
    EXPECT_EQ(Pixels(drawing), states[size_t(i)]) << "undo " << i;
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    ASSERT_TRUE(snapshot.Apply(drawing, changes[i]));
    EXPECT_EQ(Pixels(drawing), states[i + 1]) << "redo " << i;
  }
  // The copy followed: nothing is left to capture.
  EXPECT_TRUE(snapshot.Capture(drawing).Empty());

  Engine::Texture2D other(10, 10, Engine::TextureFormat::RGBA32, false);
  EXPECT_FALSE(snapshot.Apply(other, changes[0]));
}

class PageHistoryTest : public CanvasTest {
 protected:
  void Stroke(int lineId, Engine::Vector2 from, Engine::Vector2 to, int steps = 4) {
    m_canvas->BeginLine(lineId, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      m_canvas->ContinueLine(lineId, from + (to - from) * (float(i) / float(steps)), true);
      Frames(1);
    }
    m_canvas->EndLine(lineId, to);
    Frames(1);
  }
  std::vector<Engine::Color32> Drawing() const { return Pixels(*m_canvas->renderTexture()); }

  PaintingCanvasController* m_canvas = nullptr;
};

TEST_F(PageHistoryTest, UndoAllReturnsToTheStartAndRedoAllToThePaintedPage) {
  m_logic->lineConfig().brush = m_brush.brush.get();
  m_logic->lineConfig().pointColor.SetColor({1, 0, 0, 1});
  m_canvas = AddCanvas(Entry(80, 60, true, false), "history");
  const std::vector<Engine::Color32> start = Drawing();
  std::vector<std::vector<Engine::Color32>> states{start};

  Stroke(1, {-30, -20}, {30, -20});
  states.push_back(Drawing());
  m_logic->lineConfig().pointColor.SetColor({0, 0, 1, 1});
  Stroke(2, {0, -25}, {0, 25});
  states.push_back(Drawing());
  m_logic->ClearPage();
  Frames(1);
  EXPECT_EQ(Drawing(), start);  // a fresh page is the starting picture, as one more step
  states.push_back(Drawing());
  Stroke(3, {-30, 20}, {30, 20});
  states.push_back(Drawing());
  ASSERT_EQ(m_logic->history().StepCount(), 4);
  EXPECT_NE(states[1], start);
  EXPECT_NE(states[2], states[1]);

  for (int i = 3; i >= 0; --i) {
    ASSERT_TRUE(m_logic->CanUndo());
    m_logic->Undo();
    Frames(1);
    EXPECT_EQ(Drawing(), states[size_t(i)]) << "after undo to step " << i;
  }
  EXPECT_FALSE(m_logic->CanUndo());
  m_logic->Undo();  // nothing left: harmless
  Frames(1);
  EXPECT_EQ(Drawing(), start);
  for (size_t i = 1; i <= 4; ++i) {
    m_logic->Redo();
    Frames(1);
    EXPECT_EQ(Drawing(), states[i]) << "after redo to step " << i;
  }
  EXPECT_FALSE(m_logic->CanRedo());

  // A new stroke after an undo drops the undone step.
  m_logic->Undo();
  Frames(1);
  Stroke(4, {-30, 0}, {30, 0});
  EXPECT_FALSE(m_logic->CanRedo());
  EXPECT_EQ(m_logic->history().StepCount(), 4);
}

TEST_F(PageHistoryTest, UndoGoesBackFortyStepsAndNoFurther) {
  // 42 strokes: the first two fall out of the history, so undo ends on the
  // page as it was after stroke 2, however often it is pressed.
  m_logic->lineConfig().brush = m_brush.brush.get();
  m_canvas = AddCanvas(Entry(80, 60, true, false), "capped");
  constexpr int kStrokes = 42, kKept = Painting::PaintingPageHistory::c_maxSteps;
  static_assert(kKept == 40);
  std::vector<std::vector<Engine::Color32>> states{Drawing()};
  for (int i = 1; i <= kStrokes; ++i) {
    m_logic->lineConfig().pointColor.SetColor({float(i % 2), float(i % 3) / 2, float(i) / kStrokes, 1});
    const float y = -28.0f + 1.3f * float(i);
    Stroke(i, {-35, y}, {35, y}, 2);
    states.push_back(Drawing());
    ASSERT_NE(states[size_t(i)], states[size_t(i - 1)]) << "stroke " << i << " painted";
  }
  EXPECT_EQ(m_logic->history().StepCount(), kKept);
  int undone = 0;
  for (int i = 0; i < kStrokes + 3; ++i) {
    undone += m_logic->CanUndo();
    m_logic->Undo();
    Frames(1);
  }
  EXPECT_EQ(undone, kKept);
  EXPECT_TRUE(Drawing() == states[kStrokes - kKept]) << "the page after stroke 2";
  for (int i = 0; i < kKept; ++i) m_logic->Redo();
  Frames(1);
  EXPECT_TRUE(Drawing() == states[kStrokes]);
}

TEST_F(PageHistoryTest, AnUndoIsSavedLikeAStroke) {
  m_logic->lineConfig().brush = m_brush.brush.get();
  m_logic->lineConfig().pointColor.SetColor({1, 0, 0, 1});
  m_canvas = AddCanvas(Entry(40, 40, true, false), "saved-undo");
  Stroke(1, {-10, 0}, {10, 0});
  ASSERT_EQ(m_logic->history().StepCount(), 1);
  RunUntil([] { return false; }, 3);  // the stroke's own save is reported
  int saves = 0;
  m_canvas->Event_Saved.Subscribe([&](PaintingCanvasController*, const std::string&) { ++saves; });
  m_logic->Undo();
  ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
  Engine::ImageData image;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(*m_canvas->PngPath()), image, error)) << error;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint8_t* p = image.Row(y) + size_t(x) * 4;
      ASSERT_EQ(p[0] + p[1] + p[2] + p[3], 4 * 255) << x << "," << y;  // white paper again
    }
}

// On storage that does not keep up, a storm of undo and redo steps keeps
// at most one save of the canvas waiting (the newest state), not one per
// step; once the storage catches up the PNG is the page as it stands.
TEST_F(PageHistoryTest, FourHundredUndoRedoPairsOnSlowStorageKeepOneSaveWaiting) {
  m_logic->lineConfig().brush = m_brush.brush.get();
  m_logic->lineConfig().pointColor.SetColor({1, 0, 0, 1});
  m_canvas = AddCanvas(Entry(400, 300, true, false), "storm");
  const size_t image = size_t(400) * 300 * 4;
  Painting::detail::SaveWorker::Hold(true);
  Stroke(1, {-100, 0}, {100, 50});
  Stroke(2, {-100, 60}, {100, -50});
  size_t mostJobs = 0, mostBytes = 0;
  for (int i = 0; i < 400; ++i) {
    m_logic->Undo();
    Frames(2);
    m_logic->Redo();
    Frames(2);
    mostJobs = std::max(mostJobs, Painting::detail::SaveWorker::QueuedJobs());
    mostBytes = std::max(mostBytes, Painting::detail::SaveWorker::QueuedBytes());
  }
  m_logic->Undo();  // the page ends with one stroke
  Frames(2);
  EXPECT_EQ(mostJobs, 1u);
  EXPECT_LT(mostBytes, image + (size_t(1) << 20)) << "more than one read-back of the canvas waits";
  const std::vector<Engine::Color32> drawing = Drawing();
  int saves = 0;
  m_canvas->Event_Saved.Subscribe([&](PaintingCanvasController*, const std::string&) { ++saves; });
  Painting::detail::SaveWorker::Hold(false);
  ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
  Frames(3);
  EXPECT_EQ(saves, 1) << "a superseded save was reported";
  Engine::ImageData png;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(*m_canvas->PngPath()), png, error)) << error;
  ASSERT_EQ(png.pixels.size(), image);
  EXPECT_EQ(std::memcmp(png.pixels.data(), drawing.data(), image), 0) << "the PNG is not the page as it stands";
}

TEST_F(PageHistoryTest, EditsWaitForOpenLinesAndAFinishedFillIsUndoneWhole) {
  Tools::PaintingBrushAssetResolver::Install();
  auto bucket = Tools::PaintingBrushLoader::LoadFile(SourcePath("content/brushes/bucket.json"));
  ASSERT_NE(bucket, nullptr);
  m_canvas = AddCanvas(Entry(64, 48, false, false), "fill-undo");
  const std::vector<Engine::Color32> start = Drawing();
  Tools::PaintingLineConfig config = m_logic->lineConfig();
  config.brush = bucket.get();
  config.pointColor.SetColor({0, 1, 0, 1});
  auto* processor = Engine::GameObject::Create("Fill")->AddComponent<Painting::PaintingFillProcessor>();
  processor->Begin(5, {0, 0}, std::vector<PaintingCanvasController*>{m_canvas}, config);
  Frames(3);
  m_logic->Undo();  // the fill is open: the undo waits
  Frames(3);
  EXPECT_TRUE(m_logic->HasPendingEdits());
  EXPECT_EQ(Drawing(), start);
  processor->Finish();  // what the undo control does before asking
  EXPECT_FALSE(processor->IsPainting());
  Frames(1);  // the fill's last pass stamps it, the step is taken, then undone
  EXPECT_FALSE(m_logic->HasPendingEdits());
  EXPECT_EQ(Drawing(), start);
  m_logic->Redo();
  Frames(1);
  EXPECT_EQ(PixelAt(m_canvas, 32, 24), Engine::Color32(0, 255, 0, 255));
}

// Thirty ordinary marker strokes across a 2048 x 1536 page: the steps and
// the canvas's one snapshot copy together stay under 20 MB.
TEST_F(PageHistoryTest, ThirtyMarkerStrokesOnALargePageFitInTwentyMegabytes) {
  Tools::PaintingBrushAssetResolver::Install();
  auto marker = Tools::PaintingBrushLoader::LoadFile(SourcePath("content/brushes/marker.json"));
  ASSERT_NE(marker, nullptr);
  m_logic->lineConfig().brush = marker.get();
  m_canvas = AddCanvas(Entry(2048, 1536, false, false), "large");
  for (int i = 0; i < 30; ++i) {
    const float y = -700.0f + 46.0f * float(i);
    m_logic->lineConfig().pointColor.SetColor({float(i % 3) / 2, 0.3f, 1 - float(i % 3) / 2, 1});
    Stroke(i + 1, {-500, y}, {500, y + 120}, 8);
  }
  ASSERT_EQ(m_logic->history().StepCount(), 30);
  const size_t total = m_logic->history().Bytes() + m_canvas->snapshot().Bytes();
  EXPECT_LT(total, size_t(20) << 20) << "steps " << m_logic->history().Bytes() << " + copy "
                                      << m_canvas->snapshot().Bytes();
  RecordProperty("history_bytes", std::to_string(total));
}

}  // namespace
}  // namespace Marrowfen::Testing
