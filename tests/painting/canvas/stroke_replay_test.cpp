// The stroke record of a page and its replay: strokes of jittering and
// plain brushes, a fill, stickers, the eraser, undo, redo and a fresh page
// over two visits are replayed through the real brush engine into another canvas,
// which ends on exactly the pixels of the saved picture. Damaged records
// give one log line and no replay.
#include <gtest/gtest.h>

#include <map>

#include "engine/image/image.h"
#include "painting/brush/fill/painting_fill_processor.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_asset_resolver.h"
#include "painting/canvas/painting_stroke_replay.h"
#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;
using Painting::PaintingStrokeRecord;
using Painting::PaintingStrokeReplay;

// The live page and the replay canvas draw with the same brushes, sticker and page entry, so a
// pixel that differs points at the record or its replay and not at the assets.
class StrokeReplayTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Tools::PaintingBrushAssetResolver::Install();
    for (const char* name : {"marker", "crayon", "bucket", "eraser"}) {
      m_brushes[name] = Tools::PaintingBrushLoader::LoadFile(SourcePath(std::string("content/brushes/") + name + ".json"));
      ASSERT_NE(m_brushes[name], nullptr) << name;
    }
    // A page with an initial drawing (its mask) and two regions.
    m_entry = Entry(120, 90, true, true);
    m_entry.SetMaskSprite(MakeSprite(120, 90, {250, 245, 230, 255}, 1, "Mask"));
    m_entry.SetRegionTexture(MakeSplitTexture(120, 90, {200, 0, 0, 255}, {0, 0, 200, 255}));
    // A sticker picture with soft, see-through edges, so its blending counts.
    m_sticker = std::make_shared<Engine::Texture2D>(16, 16);
    // Alpha is (x + y) / 16 capped at 1: 0 at the corner (0, 0), 0.5 where x + y is 8, and solid
    // from 16 on. Red and green stay apart from it, so blending mistakes change the colours too.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        m_sticker->SetPixel(x, y, Engine::Color(float(x) / 15, 0.4f, float(y) / 15, std::min(1.0f, float(x + y) / 16)));
    m_sticker->SetFilterMode(Engine::FilterMode::Bilinear);
    m_sticker->Apply();
  }
  // Draws one live stroke in eight frames: one for the begin, six that carry the samples and one
  // for the end. The brush must be one that SetUp loaded, since looking up another name in the map
  // adds an empty entry and sets a null brush.
  void Stroke(PaintingCanvasController* canvas, int id, const char* brush, Engine::Color colour,
              Engine::Vector2 from, Engine::Vector2 to) {
    m_logic->lineConfig().brush = m_brushes[brush].get();
    m_logic->lineConfig().pointColor.SetColor(colour);
    canvas->BeginLine(id, from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      canvas->ContinueLine(id, from + (to - from) * (float(i) / 6), true);
      // Odd steps add a sample at 1.5, 3.5 and 5.5 sixths of the way. The last step, 6, is even
      // and gets none, so no sample overshoots the end point.
      if (i % 2) canvas->ContinueLine(id, from + (to - from) * ((float(i) + 0.5f) / 6), true);  // two samples a frame
      Frames(1);
    }
    canvas->EndLine(id, to);
    Frames(1);
  }
  // Sets the bucket and its colour on a copy of the line config and hands that to the processor.
  // The processor is a component, so it is given 35 frames to work before the next step touches
  // the canvas.
  void Fill(PaintingCanvasController* canvas, int id, Engine::Vector2 at, Engine::Color colour) {
    Tools::PaintingLineConfig config = m_logic->lineConfig();
    config.brush = m_brushes["bucket"].get();
    config.pointColor.SetColor(colour);
    auto* processor = Engine::GameObject::Create("Fill")->AddComponent<Painting::PaintingFillProcessor>();
    processor->Begin(id, at, std::vector<PaintingCanvasController*>{canvas}, config);
    Frames(35);
  }
  enum class PageEdit { Undo, Redo, Clear };
  void Edit(PageEdit edit) {
    if (edit == PageEdit::Undo) m_logic->Undo();
    if (edit == PageEdit::Redo) m_logic->Redo();
    if (edit == PageEdit::Clear) m_logic->ClearPage();
    Frames(1);
  }
  // Starts a visit to the page. Saves under way are waited for before the old canvas goes, and the
  // new one is added under the same name, "page", which is how it finds the earlier picture and
  // record. A pointer from an earlier call is dead afterwards, so callers must take the returned
  // one.
  PaintingCanvasController* Visit() {
    PaintingCanvasController::WaitForPendingSaves();
    if (m_canvas) {
      Engine::DestroyImmediate(m_canvas->GetGameObject());
      // The canvas was destroyed directly, so the logic's list is emptied before the new one is
      // added.
      m_logic->ClearCanvases();
    }
    m_canvas = AddCanvas(m_entry, "page");
    return m_canvas;
  }
  // Plays the saved record into a canvas of a logic of its own; its pixels.
  std::vector<Engine::Color32> Replay(const std::vector<uint8_t>& record, bool withStickers = true) {
    Engine::GameObject* root = Engine::GameObject::CreateInactive("Replay");
    auto* logic = root->AddComponent<Painting::PaintingLogic>();
    root->SetActive(true);
    logic->SetEnabled(false);  // driven by the replay, not by a camera
    auto* canvas = Engine::GameObject::Create("Replay Canvas", root->GetTransform())
                       ->AddComponent<PaintingCanvasController>();
    // Saving and loading are switched off in a copy, which leaves m_entry as the live page needs
    // it. The replay has to start from the page's initial drawing, not from the picture it is to
    // reproduce.
    Painting::PaintingPageCanvas entry = m_entry;
    entry.SetSaveAndLoad(false);
    // Set before Init, since this canvas plays a record back and should not make one.
    canvas->SetRecording(false);
    canvas->Init(logic, &entry, "replay", 0);
    logic->AddCanvas(canvas);
    PaintingStrokeReplay replay;
    EXPECT_TRUE(replay.Load(record, "page.strokes"));
    // The record names its brushes and stickers, and these two callbacks turn the names back into
    // objects. A null sticker is left out of the replay with a log line, which is how withStickers
    // = false works.
    replay.Start(
        *logic, *canvas, [this](const std::string& name) { return m_brushes[name].get(); },
        [this, withStickers](const std::string& name) {
          return withStickers && name == "gradient" ? m_sticker.get() : nullptr;
        });
    // The bound ends the loop if a replay never finishes; the check after it then fails instead of
    // the test hanging.
    for (int i = 0; i < 100000 && !replay.Done(); ++i) replay.Advance(1.0f / 60, 4);
    EXPECT_TRUE(replay.Done());
    const Engine::RenderTexture& rt = *canvas->renderTexture();
    // Copies Width() x Height() pixels into the vector, 10800 for the 120 x 90 page, so the result
    // does not depend on the texture any longer.
    return {rt.PixelData(), rt.PixelData() + size_t(rt.Width()) * rt.Height()};
  }

  // Owns the brushes. The line config and the replay get raw pointers into it, so entries must
  // stay while either is in use.
  std::map<std::string, std::shared_ptr<Tools::PaintingBrush>> m_brushes;
  std::shared_ptr<Engine::Texture2D> m_sticker;
  Painting::PaintingPageCanvas m_entry;
  // The canvas of the latest visit; null before the first, when Visit has nothing to tear down.
  PaintingCanvasController* m_canvas = nullptr;
};

TEST_F(StrokeReplayTest, ReplayOfTwoVisitsEndsOnTheSavedPicture) {
  PaintingCanvasController* canvas = Visit();
  Stroke(canvas, 1, "marker", {1, 0, 0, 1}, {-50, -30}, {50, 20});
  Stroke(canvas, 2, "crayon", {0, 0.6f, 1, 1}, {-40, 30}, {40, -35});  // jittering sizes
  Fill(canvas, 3, {30, 0}, {1, 0.8f, 0, 1});
  canvas->StampSticker("gradient", m_sticker.get(), {-20.3f, 10.6f}, 2.5f, 30);  // turned, between pixels
  Frames(1);
  Edit(PageEdit::Undo);
  Edit(PageEdit::Redo);
  Stroke(canvas, 4, "eraser", {1, 1, 1, 1}, {-55, 0}, {55, 0});
  Edit(PageEdit::Undo);  // the eraser stroke goes again

  // The old pointer is replaced here because Visit destroyed its canvas. Stroke ids start at 1
  // again, so the record must keep the strokes of the two visits apart.
  canvas = Visit();  // a second visit continues the picture and its record
  Stroke(canvas, 1, "marker", {0.2f, 0.8f, 0.2f, 1}, {-50, 35}, {50, 35});
  Edit(PageEdit::Clear);
  Edit(PageEdit::Undo);  // the fresh page is taken back
  canvas->StampSticker("gradient", m_sticker.get(), {40, -30}, 1.5f);  // half off the page
  Frames(1);
  canvas->StampSticker("gradient", m_sticker.get(), {0, 0}, 1);
  Edit(PageEdit::Undo);  // a sticker that was taken back
  Stroke(canvas, 2, "crayon", {0.5f, 0, 0.5f, 1}, {0, -40}, {-50, 40});
  // Both waits come before the files are read: the first runs frames until no save is due or
  // running, the second waits for pending ones. Without them the picture or the record on disk
  // could lack the last stroke.
  ASSERT_TRUE(RunUntil([&] { return !canvas->IsSaveDue() && !canvas->IsSaving(); }));
  PaintingCanvasController::WaitForPendingSaves();

  Engine::ImageData saved;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(*canvas->PngPath()), saved, error)) << error;
  auto record = Engine::Files::ReadBytes(*canvas->StrokesPath());
  ASSERT_TRUE(record);
  // Counts the pixels in which at least one of the four channels differs. The saved picture is
  // read by row at 4 bytes a pixel, the replayed one as a single run: pixel (60, 45) is entry 45 *
  // 120 + 60 = 5460.
  auto differing = [&](const std::vector<Engine::Color32>& replayed) {
    int count = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) {
        const uint8_t* p = saved.Row(y) + size_t(x) * 4;
        const Engine::Color32 q = replayed[size_t(y) * 120 + size_t(x)];
        count += !(p[0] == q.r && p[1] == q.g && p[2] == q.b && p[3] == q.a);
      }
    return count;
  };
  const std::vector<Engine::Color32> replayed = Replay(*record);
  // Must hold before differing() runs, which indexes the vector up to entry 10799 without a check.
  ASSERT_EQ(replayed.size(), size_t(120 * 90));
  EXPECT_EQ(differing(replayed), 0);
  {
    // Without the stickers' pictures the replay leaves them out, says so, and ends elsewhere.
    Engine::LogCapture log;
    EXPECT_GT(differing(Replay(*record, false)), 100);
    // Three lines for three stamps, the one that was undone included: the record keeps a stamp and
    // its undo as separate events.
    EXPECT_EQ(log.CountContaining("names a sticker 'gradient' that is not there"), 3);
  }
  // Not a blank page: the strokes are there.
  EXPECT_NE(replayed, std::vector<Engine::Color32>(replayed.size(), Engine::Color32{250, 245, 230, 255}));
}

TEST_F(StrokeReplayTest, LongPausesAreCutAndAStepBackInTimeCountsAsNothing) {
  // Strokes as (begin, end) record times; a visit between two strokes marks
  // a later visit, whose clock may have started again from zero.
  struct Stroke {
    float begin, end;
    bool newVisit = false;
  };
  const PaintingStrokeRecord::LineStart marker{"marker", {1, 0, 0, 1}, 1, 1, false, 7};
  auto record = [&](std::initializer_list<Stroke> strokes) {
    PaintingStrokeRecord r;
    r.AddVisit();
    int id = 0;
    for (const Stroke& s : strokes) {
      if (s.newVisit) r.AddVisit();
      ++id;
      r.AddBegin(id, marker, s.begin, {-40, float(id) * 10 - 40});
      r.AddPoint(id, (s.begin + s.end) / 2, {0, float(id) * 10 - 40}, 1);
      r.AddEnd(id, s.end, {40, float(id) * 10 - 40}, 1);
      r.Add(PaintingStrokeRecord::EventType::Pass);
    }
    return r.Bytes();
  };
  constexpr float kCut = PaintingStrokeReplay::c_maxPause;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    float duration;
  } cases[] = {
      {"one stroke", record({{0.5f, 0.7f}}), 0.2f},
      {"a short pause, kept", record({{0.5f, 0.7f}, {0.9f, 1.0f}}), 0.5f},
      {"a long pause, cut", record({{0.5f, 0.7f}, {40.0f, 40.25f}}), 0.2f + kCut + 0.25f},
      {"a step back in time", record({{10.0f, 10.2f}, {1.0f, 1.4f, true}}), 0.2f + 0.4f},
  };
  for (const auto& c : cases) {
    PaintingStrokeReplay replay;
    ASSERT_TRUE(replay.Load(c.bytes, c.name));
    EXPECT_NEAR(replay.Duration(), c.duration, 1e-4f) << c.name;
  }
  // Within one stroke time only goes on: a step back there is a damaged record.
  Engine::LogCapture log;
  EXPECT_FALSE(PaintingStrokeReplay().Load(record({{3.0f, 2.0f}, {2.1f, 2.2f}}), "back.strokes"));
  EXPECT_EQ(log.CountContaining("Stroke record back.strokes cannot be replayed (a time goes back within line 1"), 1);

  // Played in real time, the replay with the long pause ends as soon as its
  // cut duration has passed.
  PaintingCanvasController* canvas = Visit();
  PaintingStrokeReplay replay;
  ASSERT_TRUE(replay.Load(cases[2].bytes, "paused"));
  replay.Start(*m_logic, *canvas, [this](const std::string& name) { return m_brushes[name].get(); });
  replay.Advance(0.7f, 1);
  EXPECT_FALSE(replay.Done());
  replay.Advance(0.1f, 1);
  EXPECT_TRUE(replay.Done());
}

TEST_F(StrokeReplayTest, DamagedRecordsGiveOneLogLineAndNoReplay) {
  PaintingStrokeRecord record;
  record.AddVisit();
  record.AddBegin(1, {"marker", {1, 0, 0, 1}, 1, 1, false, 7}, 0.5f, {1, 2});
  record.AddEnd(1, 0.6f, {3, 4}, 1);
  const std::vector<uint8_t> whole = record.Bytes();
  // Three bytes short, so the record breaks off within its last event.
  std::vector<uint8_t> truncated(whole.begin(), whole.end() - 3);
  std::vector<uint8_t> unknown = whole;
  // The added byte follows a complete event, so it is read as the type of the next one.
  unknown.push_back(77);
  std::vector<uint8_t> notARecord = {'P', 'N', 'G', '!', 1};
  PaintingStrokeRecord resumed;
  // A record with nothing but a Resume event has no start to play from, as no visit comes before
  // it.
  resumed.Add(PaintingStrokeRecord::EventType::Resume);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {{"truncated", truncated, "ends inside"},
                        {"unknown event", unknown, "unknown event 77"},
                        {"other file", notARecord, "not a stroke record"},
                        {"resumed", resumed.Bytes(), "does not go back"}};
  for (const Case& c : cases) {
    Engine::LogCapture log;
    PaintingStrokeReplay replay;
    EXPECT_FALSE(replay.Load(c.bytes, c.name)) << c.name;
    EXPECT_EQ(log.CountContaining("[PaintingStrokeReplay] Stroke record " + std::string(c.name)), 1) << c.name;
    EXPECT_EQ(log.CountContaining(c.reason), 1) << c.name;
  }
  // The undamaged record loads, so the refusals above come from the damage and not from the way
  // the record was built.
  PaintingStrokeReplay replay;
  EXPECT_TRUE(replay.Load(whole, "whole"));
}

TEST_F(StrokeReplayTest, ADamagedRecordBesideASavedPictureIsLoggedAndMarked) {
  PaintingCanvasController* canvas = Visit();
  Stroke(canvas, 1, "marker", {1, 0, 0, 1}, {-50, 0}, {50, 0});
  PaintingCanvasController::WaitForPendingSaves();
  // Written after the wait, so that a save still under way cannot replace the planted bytes.
  ASSERT_TRUE(Engine::Files::WriteAtomic(*canvas->StrokesPath(), std::vector<uint8_t>{'M', 'F', 'N', 'S', 1, 3}));
  // The capture starts before the visit, because the damaged file is read while the new canvas is
  // set up.
  Engine::LogCapture log;
  canvas = Visit();
  EXPECT_EQ(log.CountContaining("[PaintingCanvasController] Stroke record"), 1);
  PaintingStrokeReplay replay;
  // The record the canvas carries on with is refused as well: the picture has strokes that this
  // record cannot account for, so replaying it would end on another picture.
  EXPECT_FALSE(replay.Load(canvas->strokeRecord().Bytes(), "marked"));
}

}  // namespace
}  // namespace Marrowfen::Testing
