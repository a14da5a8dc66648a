// The painting scene end to end: a headless run paints a stroke, fills a
// region, captures the picture; the gallery PNG shows both and the profile
// stored in the save-data store holds the rescue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace Marrowfen::Testing
