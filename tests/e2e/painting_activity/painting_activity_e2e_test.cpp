// The painting scene end to end: a headless run paints a stroke, fills a
// region, captures the picture; the gallery PNG shows both and the profile
// stored in the save-data store holds the rescue. Further runs: quick
// strokes, scribbles, taps and an interrupted fill; a sticker that is
// saved with the page and shown on the capture's card exactly as the
// gallery file has it; a wide screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/image/image.h"
#include "engine/storage/save_data_store.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb Pixel(const Engine::ImageData& image, int x, int y) {
  const uint8_t* p = image.Row(y) + size_t(x) * image.channels;
  return {p[0], p[1], p[2]};
}
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// At 512 x 384 the page (480 x 480 layout pixels) shows at half size with its
// bottom left at screen (124, 86): screen = page pixel / 2 + (124, 86).
// With the region switch off, the green stroke crosses the walrus's tusk
// and body (page y 150); with it on again, the blue fill goes into the sand
// along the bottom of the beach (page y 34).
constexpr const char* kScript = R"({"steps": [
  {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
  {"wait": 2.5},
  {"tap": "Tool-Marker"},
  {"tap": "Region Switch"},
  {"drag": {"from": [160, 161], "to": [330, 161], "seconds": 0.5}},
  {"waitFrames": 5},
  {"tap": "Region Switch"},
  {"tap": "Paint-#59AEDD"},
  {"tap": "Tool-Bucket"},
  {"tap": [200, 103]},
  {"waitFrames": 40},
  {"tap": "Capture Button"},
  {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 6}},
  {"quit": true}]})";

TEST(PaintingActivityEndToEnd, PaintsFillsCapturesAndRecordsTheRescue) {
  const std::string dir = MakeTempDir("marrowfen-painting-e2e");
  const std::string script = dir + "/paint.json";
  std::ofstream(script) << kScript;
  const std::string command = std::string(MARROWFEN_PROGRAM) + " --headless --scene s04_Painting --size 512x384" +
                              " --data-dir " + dir + "/data --script " + script + " --log " + dir +
                              "/paint.log 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << dir << "/paint.log";

  // One gallery picture, named by its time, 512 x 512 for a square page.
  std::vector<fs::path> pictures;
  for (auto& e : fs::directory_iterator(dir + "/data/Pictures/Marrowfen")) pictures.push_back(e.path());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(std::regex_match(pictures[0].filename().string(), std::regex(R"(mfn_\d{17}_\.png)")));
  Engine::ImageData png;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(pictures[0].string()), png, error)) << error;
  ASSERT_EQ(png.width, 512);
  ASSERT_EQ(png.height, 512);
  // Page pixel (x, y) is picture pixel (x, y) * 512 / 480.
  auto at = [&](int x, int y) { return Pixel(png, x * 512 / 480, y * 512 / 480); };
  EXPECT_TRUE(Near(at(200, 150), {0x6A, 0xD3, 0x7B}, 50)) << "the tusk carries the green stroke";
  EXPECT_TRUE(Near(at(110, 34), {0x59, 0xAE, 0xDD}, 40)) << "the sand is filled blue";
  EXPECT_TRUE(Near(at(400, 34), {0x59, 0xAE, 0xDD}, 40)) << "the sand is filled blue";
  EXPECT_TRUE(Near(at(30, 450), {255, 252, 245}, 30)) << "the empty corner stays paper white";

  // The active profile in the save-data store holds Colonel Wemby's rescue.
  Engine::Application::SetPersistentDataPath(dir + "/data");
  auto profiles = Engine::SaveDataStore::LoadJson("Profiles");
  Engine::SaveDataStore::Close();
  ASSERT_TRUE(profiles);
  const auto list = nlohmann::json::parse(*profiles);
  ASSERT_FALSE(list.empty());
  EXPECT_NE(list.dump().find("\"Character\":0"), std::string::npos) << list.dump();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// The same page, free painting in green: a quick stroke whose moves come
// several to a frame, a fast zig-zag, a marker tap; then, regions on again,
// a red fill that a blue stroke interrupts before the bucket comes back.
// Screen = page pixel / 2 + (124, 86) as above.
constexpr const char* kFeelScript = R"({"steps": [
  {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
  {"wait": 2.5},
  {"tap": "Tool-Marker"},
  {"tap": "Region Switch"},
  {"drag": {"from": [136, 304], "to": [340, 304], "seconds": 0.05, "samplesPerFrame": 6}},
  {"drag": {"from": [140, 250], "via": [[160, 290], [180, 250], [200, 290], [220, 250]], "to": [240, 290],
            "seconds": 0.1, "samplesPerFrame": 10}},
  {"tap": [330, 200]},
  {"waitFrames": 3},
  {"tap": "Region Switch"},
  {"tap": "Paint-#FF3234"},
  {"tap": "Tool-Bucket"},
  {"tap": [200, 103]},
  {"waitFrames": 3},
  {"tap": "Tool-Marker"},
  {"tap": "Paint-#2E5BD6"},
  {"drag": {"from": [300, 280], "to": [340, 280], "seconds": 0.2}},
  {"tap": "Tool-Bucket"},
  {"waitFrames": 40},
  {"tap": "Capture Button"},
  {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 6}},
  {"quit": true}]})";

// Runs the painting scene with a script at a screen size; the one gallery picture.
Engine::ImageData RunAndCapture(const std::string& dir, const char* script, const char* size) {
  const std::string file = dir + "/script.json";
  std::ofstream(file) << script;
  const std::string command = std::string(MARROWFEN_PROGRAM) + " --headless --scene s04_Painting --size " + size +
                              " --data-dir " + dir + "/data --script " + file + " --log " + dir + "/run.log 2>/dev/null";
  Engine::ImageData png;
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "see " << dir << "/run.log";
    return png;
  }
  std::vector<fs::path> pictures;
  for (auto& e : fs::directory_iterator(dir + "/data/Pictures/Marrowfen")) pictures.push_back(e.path());
  if (pictures.size() != 1) {
    ADD_FAILURE() << pictures.size() << " pictures";
    return png;
  }
  std::string error;
  EXPECT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(pictures[0].string()), png, error)) << error;
  return png;
}

TEST(PaintingActivityEndToEnd, QuickStrokesScribblesTapsAndAnInterruptedFillAllShow) {
  const std::string dir = MakeTempDir("marrowfen-painting-feel");
  const Engine::ImageData png = RunAndCapture(dir, kFeelScript, "512x384");
  ASSERT_EQ(png.width, 512);
  ASSERT_EQ(png.height, 512);
  // The page pixel nearest (x, y) within 3 pixels that has this colour.
  auto shows = [&](int x, int y, Rgb want, int tolerance) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (Near(Pixel(png, (x + dx) * 512 / 480, (y + dy) * 512 / 480), want, tolerance)) return true;
    return false;
  };
  const Rgb green{0x6A, 0xD3, 0x7B}, red{0xFF, 0x32, 0x34}, blue{0x2E, 0x5B, 0xD6};
  EXPECT_TRUE(shows(24, 436, green, 50)) << "the quick stroke begins where the finger came down";
  EXPECT_TRUE(shows(400, 436, green, 50)) << "and runs to its end";
  // Every corner of the zig-zag, each within a few pixels.
  const int corners[][2] = {{32, 328}, {72, 408}, {112, 328}, {152, 408}, {192, 328}, {232, 408}};
  for (const auto& c : corners) EXPECT_TRUE(shows(c[0], c[1], green, 50)) << "corner " << c[0] << "," << c[1];
  EXPECT_TRUE(shows(412, 228, green, 50)) << "the tap left a dot";
  EXPECT_TRUE(shows(110, 34, red, 40)) << "the paused fill finished as a fill";
  EXPECT_TRUE(shows(400, 34, red, 40));
  EXPECT_TRUE(shows(356, 388, blue, 50)) << "the stroke that interrupted it drew itself";
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// A big car sticker, lifted at one place and dragged to the page's middle
// (page pixel (240, 240) is screen (244, 206)), then a capture: the card
// on screen (its 420-pixel picture, at half size here, centred 15 pixels
// above the screen's centre) is screenshotted while it shows.
constexpr const char* kStickerScript = R"({"steps": [
  {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
  {"wait": 2.5},
  {"tap": "Tool-Sticker"},
  {"waitFrames": 2},
  {"tap": "Stickers-vehicles"},
  {"waitFrames": 2},
  {"tap": "Sticker-car"},
  {"waitFrames": 2},
  {"tap": "Size-Big"},
  {"waitFrames": 2},
  {"drag": {"from": [174, 136], "to": [244, 206], "seconds": 0.3}},
  {"waitFrames": 3},
  {"tap": "Capture Button"},
  {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 6}},
  {"wait": 1.2},
  {"screenshot": "CARD"},
  {"quit": true}]})";

TEST(PaintingActivityEndToEnd, AStickerIsSavedWithThePageAndTheCardShowsTheGalleryPicture) {
  const std::string dir = MakeTempDir("marrowfen-painting-sticker");
  std::string script = kStickerScript;
  script.replace(script.find("CARD"), 4, dir + "/card.png");
  const Engine::ImageData gallery = RunAndCapture(dir, script.c_str(), "512x384");
  ASSERT_EQ(gallery.width, 512);
  const Rgb red{0xFF, 0x4D, 0x5E};  // the car's body, left of the walrus's nose in the line art
  auto near = [](const Engine::ImageData& image, int x, int y, Rgb want) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (Near(Pixel(image, x + dx, y + dy), want, 30)) return true;
    return false;
  };
  // The page's own saved drawing, 480 pixels for the page's 480.
  std::vector<fs::path> stored;
  for (auto& e : fs::directory_iterator(dir + "/data/Store"))
    if (e.path().extension() == ".png") stored.push_back(e.path());
  ASSERT_EQ(stored.size(), 1u);
  Engine::ImageData drawing;
  std::string error;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(stored[0].string()), drawing, error)) << error;
  ASSERT_EQ(drawing.width, 480);
  EXPECT_TRUE(near(drawing, 240, 231, red)) << "the car is stuck where the finger lifted";
  EXPECT_TRUE(near(drawing, 183, 240, red));
  EXPECT_FALSE(near(drawing, 100, 91, red)) << "not where it was lifted up";
  EXPECT_FALSE(near(drawing, 240, 400, red));
  EXPECT_TRUE(near(gallery, 183 * 512 / 480, 240 * 512 / 480, red)) << "the gallery picture has the car";

  // The card shows the gallery picture: each screen pixel of its 210 x 210
  // picture is the gallery picture there, or that under the card's sheen
  // (white at 35 %), which slides up and down over it.
  Engine::ImageData card;
  ASSERT_TRUE(Engine::ImageDecoder::Decode(*Engine::Files::ReadBytes(dir + "/card.png"), card, error)) << error;
  ASSERT_EQ(card.width, 512);
  auto meanDifference = [&](int left, int bottom) {
    long total = 0;
    for (int y = 0; y < 210; ++y)
      for (int x = 0; x < 210; ++x) {
        const Rgb shown = Pixel(card, left + x, bottom + y);
        const Rgb saved = Pixel(gallery, (x * 2 + 1) * 512 / 420, (y * 2 + 1) * 512 / 420);
        auto diff = [&](float keep) {
          auto d = [&](int s, int p) { return std::abs(s - int(p * keep + 255 * (1 - keep) + 0.5f)); };
          return d(shown.r, saved.r) + d(shown.g, saved.g) + d(shown.b, saved.b);
        };
        total += std::min(diff(1), diff(0.65f));
      }
    return double(total) / (210 * 210 * 3);
  };
  double best = 1e9;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) best = std::min(best, meanDifference(151 + dx, 102 + dy));
  EXPECT_LT(best, 8) << "the card shows the saved picture (a blank card differs by far more)";
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// On a 19.5 : 9 screen the picture is still exactly the page: its frame
// line runs round all four edges, with paper just inside.
TEST(PaintingActivityEndToEnd, AWideScreenCapturesThePageAndNothingElse) {
  const std::string dir = MakeTempDir("marrowfen-painting-wide");
  const Engine::ImageData png = RunAndCapture(dir, R"({"steps": [
    {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
    {"wait": 2.5},
    {"tap": "Capture Button"},
    {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 6}},
    {"quit": true}]})", "780x360");
  ASSERT_EQ(png.width, 512);
  ASSERT_EQ(png.height, 512);
  auto darkest = [&](int x0, int y0, int dx, int dy) {  // the darkest pixel of a 24-pixel run in from an edge
    int best = 255 * 3;
    for (int i = 0; i < 24; ++i) {
      const Rgb p = Pixel(png, x0 + dx * i, y0 + dy * i);
      best = std::min(best, p.r + p.g + p.b);
    }
    return best / 3;
  };
  for (int along : {128, 256, 384}) {
    EXPECT_LT(darkest(along, 0, 0, 1), 90) << "the frame line at the bottom";
    EXPECT_LT(darkest(along, 511, 0, -1), 90) << "at the top";
    EXPECT_LT(darkest(0, along, 1, 0), 90) << "at the left";
    EXPECT_LT(darkest(511, along, -1, 0), 90) << "at the right";
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace Marrowfen::Testing
