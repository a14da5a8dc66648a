// The canvas demo end to end: a headless run paints a stroke and fills one
// region of the test page; the PNG and icon it leaves show them, and a
// second run reloads the painting onto the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/files.h"
#include "engine/image/image.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

// Channels are ints from 0 to 255, so the differences taken in Near can go below zero.
struct Rgba {
  int r, g, b, a;
};

// A file that is missing or does not decode fails the test but does not stop it, so callers assert
// the image's size before they read pixels.
Engine::ImageData Decode(const std::string& path) {
  Engine::ImageData image;
  std::string error;
  auto bytes = Engine::Files::ReadBytes(path);
  EXPECT_TRUE(bytes) << path;
  if (bytes) {
    EXPECT_TRUE(Engine::ImageDecoder::Decode(*bytes, image, error)) << path << ": " << error;
  }
  return image;
}

// Without a fourth channel alpha is taken as 255, so such images compare equal to opaque colours.
// x and y must lie inside the image.
Rgba Pixel(const Engine::ImageData& image, int x, int y) {
  const uint8_t* p = image.Row(y) + size_t(x) * image.channels;
  return {p[0], p[1], p[2], image.channels == 4 ? p[3] : 255};
}

std::string SourcePathOf(const std::string& relative) {
  // getenv gives null when the variable is unset; the path then starts from the current directory.
  const char* root = std::getenv("MARROWFEN_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

bool Near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

class CanvasDemoEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = MakeTempDir("marrowfen-canvas-e2e"); }
  void TearDown() override {
    // With an error code, a failed removal is ignored instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  // Runs the program on a script and returns its exit status, 0 on success. Both runs share one
  // data directory, which is how the second finds the first one's painting, while `name` keeps
  // their scripts and logs apart.
  int Run(const std::string& name, const std::string& script) {
    const std::string path = m_dir + "/" + name + ".json";
    std::ofstream(path) << script;
    const std::string command = std::string(MARROWFEN_PROGRAM) + " --headless --scene CanvasDemo --size 1024x768" +
                                " --data-dir " + m_dir + "/data --script " + path + " --log " + m_dir + "/" + name +
                                ".log 2>/dev/null";
    return std::system(command.c_str());
  }
  std::string m_dir;
};

// Screen = canvas pixel + (32, 252) for the house canvas at 1024 x 768.
constexpr const char* kPaint = R"({"steps": [
  {"expect": {"log": "[CanvasDemo] Page ready", "within": 5}},
  {"drag": {"from": [122, 452], "to": [342, 452], "seconds": 0.5}},
  {"expect": {"log": "[CanvasDemo] Saved", "within": 5}},
  {"tap": "Colour-Blue"},
  {"tap": "Tool-Bucket"},
  {"tap": [232, 522]},
  {"waitFrames": 45},
  {"quit": true}]})";

TEST_F(CanvasDemoEndToEnd, PaintsFillsSavesAndReloads) {
  ASSERT_EQ(Run("paint", kPaint), 0);
  const std::string store = m_dir + "/data/Store/TestPage-0.png";
  const Engine::ImageData png = Decode(store);
  ASSERT_EQ(png.width, 512);
  ASSERT_EQ(png.height, 384);
  const Rgba red{230, 26, 26, 255}, blue{26, 77, 230, 255};
  // The stroke runs from screen (122, 452) to (342, 452), which is canvas (90, 200) to (310, 200),
  // so both points lie on it.
  EXPECT_TRUE(Near(Pixel(png, 200, 200), red, 2));
  EXPECT_TRUE(Near(Pixel(png, 100, 200), red, 2));

  // The fill covers exactly the roof's region of the page's region map.
  const Engine::ImageData regions = Decode(SourcePathOf("content/pages/TestPage/House-Regions.png"));
  ASSERT_EQ(regions.width, 512);
  // The bucket's tap at screen (232, 522) is canvas (232 - 32, 522 - 252) = (200, 270), so the
  // map's colour there marks the filled region.
  const Rgba roof = Pixel(regions, 200, 270);
  int inside = 0, leaked = 0, missed = 0;
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 512; ++x) {
      const bool inRoof = Near(Pixel(regions, x, y), roof, 0);
      const bool isBlue = Near(Pixel(png, x, y), blue, 0);
      inside += inRoof;
      missed += inRoof && !isBlue;
      leaked += !inRoof && isBlue;
    }
  // Without a sizeable region the two zero counts below would prove nothing.
  EXPECT_GT(inside, 10000);
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(leaked, 0);

  const Engine::ImageData icon = Decode(m_dir + "/data/Icons/TestPage-0.jpg");
  ASSERT_EQ(icon.width, 440);
  ASSERT_EQ(icon.height, 330);
  // Page points are scaled to the icon, multiplying first because 440 / 512 alone is 0 in
  // integers: 200 * 440 / 512 = 171 and 275 * 330 / 384 = 236. JPEG is lossy, hence the wider
  // tolerance.
  EXPECT_TRUE(Near(Pixel(icon, 200 * 440 / 512, 275 * 330 / 384), blue, 12));
  EXPECT_TRUE(Near(Pixel(icon, 200 * 440 / 512, 200 * 330 / 384), red, 12));

  // A second run starts from the saved painting and shows it.
  const auto before = Engine::Files::ReadBytes(store);
  const std::string shot = m_dir + "/reload.png";
  ASSERT_EQ(Run("reload", std::string(R"({"steps": [
    {"expect": {"log": "[CanvasDemo] Page ready", "within": 5}},
    {"waitFrames": 2},
    {"screenshot": ")") + shot + R"("},
    {"quit": true}]})"),
            0);
  const Engine::ImageData screen = Decode(shot);
  ASSERT_EQ(screen.width, 1024);
  EXPECT_TRUE(Near(Pixel(screen, 200 + 32, 270 + 252), blue, 2));
  EXPECT_TRUE(Near(Pixel(screen, 200 + 32, 200 + 252), red, 2));
  // Loading and showing the page leaves the saved file the same byte for byte.
  EXPECT_EQ(Engine::Files::ReadBytes(store), before);
}

}  // namespace
}  // namespace Marrowfen::Testing
