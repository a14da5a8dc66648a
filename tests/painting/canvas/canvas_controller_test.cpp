// The canvas controller in a real painting scene on the virtual clock:
// set-up from an entry, line bookkeeping, the end-of-frame save and the
// reload of the saved drawing.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/image/image.h"
#include "engine/physics2d/physics2d.h"
#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;
using Painting::PaintingPageCanvas;

constexpr Engine::Color32 kClear{0, 0, 0, 0};
constexpr Engine::Color32 kWhite{255, 255, 255, 255};
constexpr Engine::Color32 kRed{255, 0, 0, 255};

// The decoder's error text is dropped, so a missing or unreadable file shows up only in the
// returned image. Tests that depend on the size assert it before reading pixels.
Engine::ImageData DecodeFile(const std::string& path) {
  Engine::ImageData image;
  std::string error;
  auto bytes = Engine::Files::ReadBytes(path);
  if (bytes) Engine::ImageDecoder::Decode(*bytes, image, error);
  return image;
}

// A picture without an alpha channel, such as the JPEG icon, reads as opaque. x and y must lie
// inside the image.
Engine::Color32 PixelOf(const Engine::ImageData& image, int x, int y) {
  const uint8_t* p = image.Row(y) + size_t(x) * image.channels;
  return {p[0], p[1], p[2], image.channels == 4 ? p[3] : uint8_t(255)};
}

using CanvasControllerTest = CanvasTest;

TEST_F(CanvasControllerTest, SizeComesFromTheOutlineSpriteWithHalvesToEven) {
  struct Case {
    int w, h;
    float ppu;
    Engine::Vector2 scale;  // (1, 1): not scaled
    Engine::Vector2 canvas;
    Engine::Vector2Int render;
  };
  // Canvas size is pixels / ppu * scale, and the render size rounds it. The last case has two
  // halves: 21 * 0.5 = 10.5 goes down to 10 and 23 * 0.5 = 11.5 goes up to 12, the even neighbour
  // each time.
  const Case cases[] = {
      {2048, 1536, 1, {1, 1}, {2048, 1536}, {2048, 1536}},
      {2048, 1536, 100, {1, 1}, {20.48f, 15.36f}, {20, 15}},
      {21, 23, 1, {0.5f, 0.5f}, {10.5f, 11.5f}, {10, 12}},
  };
  for (const Case& c : cases) {
    PaintingPageCanvas entry;
    entry.SetOutlineSprite(MakeSprite(c.w, c.h, kClear, c.ppu));
    entry.SetScaleOutline(c.scale != Engine::Vector2(1, 1));
    entry.SetOutlineScale(c.scale);
    auto* canvas = AddCanvas(entry, "size");
    EXPECT_NEAR(canvas->canvasWidth(), c.canvas.x, 1e-4f) << c.w << "@" << c.ppu;
    EXPECT_NEAR(canvas->canvasHeight(), c.canvas.y, 1e-4f) << c.w << "@" << c.ppu;
    EXPECT_EQ(canvas->renderTextureSize(), c.render);
    ASSERT_NE(canvas->renderTexture(), nullptr);
    EXPECT_EQ(canvas->renderTexture()->Width(), c.render.x);
    EXPECT_EQ(canvas->renderTexture()->Height(), c.render.y);
    // These entries have no mask, so the touch area is a plain box of the unrounded canvas size.
    auto* box = dynamic_cast<Engine::BoxCollider2D*>(canvas->touchArea());
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->Size().x, c.canvas.x, 1e-4f);
    Engine::DestroyImmediate(canvas->GetGameObject());
  }
  // Icons are 440 wide and the height follows the picture's shape, cut down to a whole number:
  // 1536 * 440 / 2048 = 330, and 2048 * 440 / 1536 = 586.67 becomes 586.
  EXPECT_EQ(PaintingCanvasController::IconSize({2048, 1536}), Engine::Vector2Int(440, 330));
  EXPECT_EQ(PaintingCanvasController::IconSize({1536, 2048}), Engine::Vector2Int(440, 586));
}

TEST_F(CanvasControllerTest, SetUpNamesPlacesAndOrdersTheCanvas) {
  // This canvas is not looked at again. It makes the values below those of a second canvas: z -1
  // although it was placed at 0, and sorting order 10.
  AddCanvas(Entry(16, 16, false), "first");
  PaintingPageCanvas entry = Entry(64, 48, false);
  entry.SetMaskSprite(MakeSprite(64, 48, kWhite, 1, "Mask"));
  auto* canvas = AddCanvas(entry, "second", {5, 6, 0});
  EXPECT_EQ(canvas->GetGameObject()->Name(), "Canvas - Outline");
  EXPECT_EQ(canvas->GetTransform()->LocalPosition(), Engine::Vector3(5, 6, -1));
  EXPECT_EQ(canvas->GetComponent<Engine::SortingGroup>()->SortingOrder(), 10);
  // A mask makes its outline the touch area.
  ASSERT_NE(dynamic_cast<Engine::PolygonCollider2D*>(canvas->touchArea()), nullptr);
  // The mask is 64 x 48 around (5, 6), so it reaches 32 to each side and 24 up and down. An offset
  // of (30, 20) is inside and (40, 0) is outside.
  EXPECT_TRUE(canvas->touchArea()->OverlapPoint({5 + 30, 6 + 20}));
  EXPECT_FALSE(canvas->touchArea()->OverlapPoint({5 + 40, 6}));
  EXPECT_EQ(canvas->GetComponent<Engine::Camera>(), nullptr);
  // Drawing under the outline: drawing first, outline last.
  EXPECT_EQ(canvas->GetTransform()->GetChild(0)->GetGameObject(), canvas->layerDrawing()->GetGameObject());
  EXPECT_EQ(canvas->layerDrawing()->GetComponent<Engine::SortingGroup>()->SortingOrder(), 1);
  EXPECT_EQ(canvas->layerOutline()->GetComponent<Engine::SortingGroup>()->SortingOrder(), 2);
  // The stamp view maps the canvas rectangle onto clip space.
  const Engine::Matrix4x4 vp = canvas->projectionMatrix() * canvas->viewMatrix();
  // The top right corner of the canvas, half its size from the centre at (5, 6), must land on clip
  // (1, 1). The z lies 50 units from the canvas plane at -1; the resulting depth is not checked.
  const Engine::Vector3 corner = vp.MultiplyPoint({5 + 32, 6 + 24, -1 + 50});
  EXPECT_NEAR(corner.x, 1, 1e-4f);
  EXPECT_NEAR(corner.y, 1, 1e-4f);
}

TEST_F(CanvasControllerTest, MissingConfigOrOutlineLeavesTheCanvasUnset) {
  // The capture starts before the canvases are set up, because the messages are logged during
  // set-up.
  Engine::LogCapture log;
  auto* go = Engine::GameObject::Create("Canvas", m_root->GetTransform());
  auto* unset = go->AddComponent<PaintingCanvasController>();
  unset->Init(m_logic, nullptr, "x", 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[PaintingCanvasController] Config is Null"), 1);
  EXPECT_FALSE(unset->IsInitialised());

  // A missing outline is reported as information and not as an error, unlike the null config
  // above. The canvas then has neither a render texture nor a touch area.
  PaintingPageCanvas noOutline;
  auto* bare = AddCanvas(noOutline, "bare");
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "[PaintingCanvasController] An outline texture hasnt been set"), 1);
  EXPECT_EQ(bare->renderTexture(), nullptr);
  EXPECT_EQ(bare->touchArea(), nullptr);
  bare->BeginLine(0, {0, 0});
  Frames(2);  // a line on it renders nothing and breaks nothing
}

TEST_F(CanvasControllerTest, InitialDrawingComesFromFileMaskOrBackground) {
  const std::string store = DataDir() + "/Store";
  std::filesystem::create_directories(store);
  // The saved picture is 8 x 6 while the canvas is 16 x 8. Finding green at x = 13 as well as x =
  // 2 shows that the picture is stretched over the canvas and not copied pixel for pixel.
  Engine::ImageData saved{8, 6, 4, std::vector<uint8_t>(8 * 6 * 4, 0)};
  for (size_t i = 0; i < saved.pixels.size(); i += 4) saved.pixels[i + 1] = saved.pixels[i + 3] = 255;  // green
  Engine::Files::WriteAtomic(store + "/saved.png", Engine::PngCodec::Encode(saved));
  Engine::Files::WriteAtomic(store + "/broken.png", std::string_view("not a picture"));

  struct Case {
    const char* id;
    bool save, transparent, mask;
    Engine::Color32 left, right;  // pixels at x = 2 and x = 13 of a 16 x 8 canvas
  };
  const Case cases[] = {
      {"transparent", false, true, false, kClear, kClear},
      {"opaque", false, false, false, kWhite, kWhite},
      {"masked", false, true, true, kRed, {0, 0, 255, 255}},
      {"saved", true, true, true, {0, 255, 0, 255}, {0, 255, 0, 255}},  // the file wins over the mask
      {"broken", true, false, false, kWhite, kWhite},
  };
  for (const Case& c : cases) {
    Engine::LogCapture log;
    PaintingPageCanvas entry = Entry(16, 8, c.save, c.transparent);
    if (c.mask) {
      // The mask is red on the left and blue on the right, so the two sampled columns tell a mask
      // drawn in place from a flat fill or a mirrored one.
      auto mask = MakeSplitTexture(16, 8, kRed, {0, 0, 255, 255});
      entry.SetMaskSprite(Engine::Sprite::Create(mask, Engine::Rect(0, 0, 16, 8), {0.5f, 0.5f}, 1));
    }
    auto* canvas = AddCanvas(entry, c.id);
    EXPECT_EQ(PixelAt(canvas, 2, 4), c.left) << c.id;
    EXPECT_EQ(PixelAt(canvas, 13, 4), c.right) << c.id;
    if (std::string(c.id) == "broken") {
      // The unreadable file must give one message in total, and the canvas falls back to the white
      // background of an opaque entry.
      EXPECT_EQ(log.CountContaining("[PaintingCanvasController] Saved drawing " + store + "/broken.png cannot be read ("), 1);
      EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 1);
    }
    Engine::DestroyImmediate(canvas->GetGameObject());
  }
}

TEST_F(CanvasControllerTest, LineEndedAndBegunAgainBeforeAPassIsNotReopened) {
  auto* canvas = AddCanvas(Entry(64, 48, false), "lines");
  canvas->BeginLine(7, {-10, 0});
  canvas->EndLine(7, {0, 0});
  // The first line is still waiting for its pass, so this call adds a third point to it instead of
  // opening another line. The points -10, 0 and 10 give the three stamps counted below.
  canvas->BeginLine(7, {10, 0});
  ASSERT_EQ(canvas->OpenLineCount(), 1);
  Frames(1);  // one pass per input point, the last one closing the line
  EXPECT_EQ(canvas->OpenLineCount(), 0);
  EXPECT_EQ(m_brush.node->stamped, 3);
  // World and pixel units are equal here and the origin is the canvas centre, so x = 10 on a 64 x
  // 48 canvas is pixel (42, 24). The tests below convert points the same way.
  EXPECT_EQ(PixelAt(canvas, 32 + 10, 24), kRed);
  // The id is free again: a new line opens.
  canvas->BeginLine(7, {0, 10});
  EXPECT_EQ(canvas->OpenLineCount(), 1);
}

TEST_F(CanvasControllerTest, LinesNeedAnEventSystem) {
  auto* canvas = AddCanvas(Entry(64, 48, false), "lonely");
  // The event system has to be gone before BeginLine, which looks for one and refuses the line
  // with an error when there is none.
  Engine::DestroyImmediate(Engine::EventSystem::Current()->GetGameObject());
  Engine::LogCapture log;
  canvas->BeginLine(1, {0, 0});
  EXPECT_EQ(canvas->OpenLineCount(), 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                      "[PaintingCanvasController] You have to add event system to the scene. e.g. from Kestrel UI"),
            1);
}

TEST_F(CanvasControllerTest, SaveReadsTheFrameOfTheLastPassAndReportsThePath) {
  auto* canvas = AddCanvas(Entry(64, 48, true), "page-0", {0, 0, 0}, true);
  std::vector<std::string> saved;
  canvas->Event_Saved.Subscribe([&](PaintingCanvasController* c, const std::string& path) {
    EXPECT_EQ(c, canvas);
    saved.push_back(path);
  });
  canvas->BeginLine(1, {-20, 0});
  Frames(1);
  canvas->EndLine(1, {-10, 0});
  Frames(1);  // the last pass runs; the pixels are read at the end of this frame
  // Both flags are down once the pixels have been read, although the saved event may still be to
  // come. That is why the test waits for the event and not for the flags.
  EXPECT_FALSE(canvas->IsSaveDue());
  EXPECT_FALSE(canvas->IsSaving());
  // A line painted in the next frame is not part of that save.
  canvas->BeginLine(2, {20, 0});
  ASSERT_TRUE(RunUntil([&] { return !saved.empty(); }));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], DataDir() + "/Store/page-0.png");
  // The second line is on the live canvas at pixel 52, while the PNG below must still be clear
  // there. This shows that the save holds the earlier frame.
  EXPECT_EQ(PixelAt(canvas, 32 + 20, 24), kRed);

  const Engine::ImageData png = DecodeFile(saved[0]);
  ASSERT_EQ(png.width, 64);
  ASSERT_EQ(png.height, 48);
  EXPECT_EQ(PixelOf(png, 32 - 10, 24), kRed);
  EXPECT_EQ(PixelOf(png, 32 - 20, 24), kRed);
  EXPECT_EQ(PixelOf(png, 32 + 20, 24), kClear);
  EXPECT_EQ(PixelOf(png, 2, 2), kClear);
  EXPECT_EQ(canvas->savedTexture()->GetPixel32(32 - 10, 24), kRed);

  const Engine::ImageData icon = DecodeFile(DataDir() + "/Icons/page-0.jpg");
  ASSERT_EQ(icon.width, 440);
  ASSERT_EQ(icon.height, 330);
  EXPECT_EQ(icon.channels, 3);
  // The stroke's pixel is scaled to the icon: 22 * 440 / 64 = 151 and 24 * 330 / 48 = 165. JPEG is
  // lossy, so the colour is checked against limits and not for equality.
  const Engine::Color32 stroke = PixelOf(icon, (32 - 10) * 440 / 64, 24 * 330 / 48);
  EXPECT_GT(stroke.r, 200);
  EXPECT_LT(stroke.g, 60);
}

TEST_F(CanvasControllerTest, SaveWaitsUntilEveryLineHasEnded) {
  auto* canvas = AddCanvas(Entry(64, 48, true), "two-lines");
  int saves = 0;
  canvas->Event_Saved.Subscribe([&](PaintingCanvasController*, const std::string&) { ++saves; });
  canvas->BeginLine(1, {-10, 0});
  canvas->BeginLine(2, {10, 0});
  Frames(1);
  canvas->EndLine(1, {-12, 0});
  Frames(1);
  EXPECT_TRUE(canvas->IsSaveDue());
  // The condition is never true, so this just lets the scene run up to the limit, giving a
  // premature save the chance to happen.
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(Engine::Files::Exists(DataDir() + "/Store/two-lines.png"));
  canvas->EndLine(2, {12, 0});
  ASSERT_TRUE(RunUntil([&] { return saves > 0; }));
  // Running on after the first save would reveal a second one. The two line ends must share a
  // single save whose picture holds both strokes.
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(saves, 1);
  const Engine::ImageData png = DecodeFile(DataDir() + "/Store/two-lines.png");
  EXPECT_EQ(PixelOf(png, 32 - 12, 24), kRed);
  EXPECT_EQ(PixelOf(png, 32 + 12, 24), kRed);
}

TEST_F(CanvasControllerTest, ClearCanvasRestoresTheBackgroundAndCallsBack) {
  auto* canvas = AddCanvas(Entry(64, 48, false, false), "clear");
  canvas->BeginLine(1, {0, 0});
  canvas->EndLine(1, {0, 0});
  Frames(1);
  ASSERT_EQ(PixelAt(canvas, 32, 24), kRed);
  int done = 0;
  // Clearing is deferred: the callback has not run when ClearCanvas returns, runs in the next
  // frame, and must not run again in the frame after.
  canvas->ClearCanvas([&] { ++done; });
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(PixelAt(canvas, 32, 24), kWhite);
  Frames(1);
  EXPECT_EQ(done, 1);
}

// A write that fails half way (here: the file size limit, as a full disk
// would) leaves the previous PNG exactly as it was, is logged with the path
// and the reason, and the canvas goes on accepting lines.
TEST_F(CanvasControllerTest, FailedWriteKeepsTheOldPictureAndTheCanvasPaints) {
  auto* canvas = AddCanvas(Entry(64, 48, true), "safe");
  int saves = 0;
  canvas->Event_Saved.Subscribe([&](PaintingCanvasController*, const std::string&) { ++saves; });
  canvas->BeginLine(1, {-10, 0});
  canvas->EndLine(1, {-10, 0});
  ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
  const std::string path = DataDir() + "/Store/safe.png";
  const auto before = Engine::Files::ReadBytes(path);
  // The picture has to be larger than the 64 byte limit set below, otherwise a new one might fit
  // under it and the write would not fail.
  ASSERT_TRUE(before && before->size() > 64);

  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write fails with an error instead, so this must come before the limit is
  // lowered.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
  // back without special rights. The limit holds for the whole process, so it is lifted before the
  // checks.
  tiny.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &tiny);
  Engine::LogCapture log;
  canvas->BeginLine(2, {10, 0});
  canvas->EndLine(2, {10, 0});
  RunUntil([&] { return log.Contains("Saving the drawing failed"); });
  // Pending writes must finish while the small limit still applies. If it were lifted first, a
  // late write could succeed and change the file under test.
  PaintingCanvasController::WaitForPendingSaves();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(log.CountContaining("[PaintingCanvasController] Saving the drawing failed: " + path + ": "), 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(Engine::Files::ReadBytes(path), before);
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(DataDir() + "/Store"))
    files += f.is_regular_file() && f.path().extension() != ".strokes";  // the picture's stroke record may stay
  EXPECT_EQ(files, 1) << "no temporary or damaged file is left behind";

  EXPECT_FALSE(canvas->IsSaving());
  canvas->BeginLine(3, {0, 10});
  EXPECT_EQ(canvas->OpenLineCount(), 1);
  canvas->EndLine(3, {0, 10});
  ASSERT_TRUE(RunUntil([&] { return saves == 2; }));
  EXPECT_EQ(PixelOf(DecodeFile(path), 32 + 10, 24), kRed);
}

// Something other than a file at the saved path (a folder, a FIFO that
// would block an open for ever) is named in one line and the canvas starts
// cleared and paints. A save replaces the FIFO; a save onto the folder fails
// and writes no icon for a picture that is not there. The alarm turns a hang
// into a failure.
TEST_F(CanvasControllerTest, AFolderOrFifoAtTheSavedPathIsReportedAndTheCanvasPaints) {
  const std::string store = DataDir() + "/Store";
  std::filesystem::create_directories(store);
  std::filesystem::create_directory(store + "/folder.png");
  ASSERT_EQ(mkfifo((store + "/fifo.png").c_str(), 0644), 0);
  // If opening the FIFO blocks, SIGALRM ends the process after 20 seconds. The alarm covers both
  // passes of the loop.
  alarm(20);
  // The flag says whether a save to that path is expected to succeed; the event count, the failure
  // message and the icon are all checked against it.
  for (auto [id, saved] : {std::pair{"folder", false}, std::pair{"fifo", true}}) {
    Engine::LogCapture log;
    auto* canvas = AddCanvas(Entry(16, 8, true, false), id, {0, 0, 0}, true);
    int saves = 0;
    canvas->Event_Saved.Subscribe([&](PaintingCanvasController*, const std::string&) { ++saves; });
    EXPECT_EQ(PixelAt(canvas, 2, 4), kWhite) << id;
    const std::string png = store + "/" + id + ".png";
    EXPECT_EQ(log.CountContaining("[PaintingCanvasController] Saved drawing " + png + " cannot be read (it is "), 1)
        << id;
    canvas->BeginLine(1, {0, 0});
    canvas->EndLine(1, {0, 0});
    // Either outcome ends the wait, since the folder case raises no saved event. Waiting for
    // pending saves afterwards lets the icon check see the final state.
    RunUntil([&] { return saves == 1 || log.Contains("Saving the drawing failed"); });
    PaintingCanvasController::WaitForPendingSaves();
    EXPECT_EQ(saves, saved ? 1 : 0) << id;
    EXPECT_EQ(log.CountContaining("Saving the drawing failed: " + png), saved ? 0 : 1) << id;
    EXPECT_EQ(Engine::Files::Exists(DataDir() + "/Icons/" + std::string(id) + ".jpg"), saved) << id;
    if (saved) {
      // The line was drawn at the origin, which is pixel (8, 4) of a 16 x 8 canvas. By now the
      // path holds a regular file, so reading it does not block.
      EXPECT_EQ(PixelOf(DecodeFile(png), 8, 4), kRed);
    }
    EXPECT_FALSE(canvas->IsSaving());
    Engine::DestroyImmediate(canvas->GetGameObject());
  }
  // Cancels the alarm, which would otherwise go off during a later test in the same process.
  alarm(0);
}

TEST_F(CanvasControllerTest, IdsThatLeaveTheirFolderAreRefused) {
  // The three ids are a step up to the parent folder, an absolute path and an empty name.
  for (const char* id : {"../outside", "/tmp/marrowfen-abs", ""}) {
    Engine::LogCapture log;
    auto* canvas = AddCanvas(Entry(16, 16, true), id);
    int saves = 0;
    canvas->Event_Saved.Subscribe([&](PaintingCanvasController*, const std::string&) { ++saves; });
    canvas->BeginLine(1, {0, 0});
    canvas->EndLine(1, {0, 0});
    RunUntil([] { return false; }, 4);
    EXPECT_EQ(saves, 0) << id;
    // The refusal leaves no save due, so a finished line does not keep the canvas waiting for one.
    // The message may appear more than once, hence the lower bound below.
    EXPECT_FALSE(canvas->IsSaveDue()) << id;
    EXPECT_GE(log.CountContaining(std::string("[PaintingCanvasController] Canvas id '") + id +
                                  "' does not name a file inside Store"),
              1)
        << id;
    Engine::DestroyImmediate(canvas->GetGameObject());
  }
  // These are the places the first two ids would point to if they were joined to the folder or
  // taken as they are.
  EXPECT_FALSE(Engine::Files::Exists(DataDir() + "/outside.png"));
  EXPECT_FALSE(Engine::Files::Exists("/tmp/marrowfen-abs.png"));
}

}  // namespace
}  // namespace Marrowfen::Testing
