// The colouring book end to end: from the title screen into the page picker,
// a page filled and captured, and back to the picker, whose card for that
// page now shows the painting. A book page rescues nobody.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/files.h"
#include "engine/image/image.h"
#include "engine/storage/save_data_store.h"
#include "engine/core/application.h"
#include "tests/e2e/program_run.h"

namespace Marrowfen::Testing {
namespace {

Engine::ImageData Decode(const std::string& path) {
  Engine::ImageData image;
  std::string error;
  auto bytes = Engine::Files::ReadBytes(path);
  EXPECT_TRUE(bytes && Engine::ImageDecoder::Decode(*bytes, image, error)) << path << ": " << error;
  return image;
}

// Share of the pixels of a rectangle (from the bottom left) within 40 of a colour.
float ShareNear(const Engine::ImageData& image, int x0, int y0, int w, int h, int r, int g, int b) {
  int near = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint8_t* p = image.Row(y) + size_t(x) * image.channels;
      near += std::abs(p[0] - r) <= 40 && std::abs(p[1] - g) <= 40 && std::abs(p[2] - b) <= 40;
    }
  return float(near) / float(w * h);
}

class BookEndToEnd : public ProgramRun {};

// At 512 x 384 everything shows at half size: the ladybird's page (640 x 480) has
// its back around screen (212, 247); the picker's first card is centred at
// screen (91, 277), 100 x 75 pixels.
TEST_F(BookEndToEnd, APagePaintedFromThePickerShowsOnItsCardAndRescuesNobody) {
  const std::string script = R"({"steps": [
    {"expect": {"object": "BookButton", "within": 5}},
    {"wait": 2.5},
    {"tap": "BookButton"},
    {"expect": {"object": "BookPage-Ladybird", "within": 6}},
    {"wait": 1},
    {"tap": "BookPage-Ladybird"},
    {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 8}},
    {"wait": 2.5},
    {"tap": "Tool-Bucket"},
    {"tap": "Paint-#FE9923"},
    {"tap": [212, 247]},
    {"waitFrames": 40},
    {"tap": "Capture Button"},
    {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 6}},
    {"wait": 1},
    {"tap": "Back"},
    {"expect": {"object": "BookPage-Ladybird", "within": 8}},
    {"wait": 1.5},
    {"screenshot": ")" + m_dir +
                             R"(/book.png"},
    {"quit": true}]})";
  ASSERT_EQ(Run(script, "512x384"), 0) << "see " << m_dir << "/run.log";

  const Engine::ImageData icon = Decode(m_dir + "/data/Icons/Book-Ladybird-0.jpg");
  EXPECT_EQ(icon.width, 440);
  EXPECT_EQ(icon.height, 330);
  EXPECT_TRUE(Engine::Files::Exists(m_dir + "/data/Store/Book-Ladybird-0.png"));

  const Engine::ImageData screen = Decode(m_dir + "/book.png");
  ASSERT_EQ(screen.width, 512);
  EXPECT_GT(ShareNear(screen, 41, 240, 100, 75, 0xFE, 0x99, 0x23), 0.1f) << "the ladybird's card shows the orange fill";
  EXPECT_LT(ShareNear(screen, 151, 240, 100, 75, 0xFE, 0x99, 0x23), 0.01f) << "the next card is unpainted";

  Engine::Application::SetPersistentDataPath(m_dir + "/data");
  auto profiles = Engine::SaveDataStore::LoadJson("Profiles");
  ASSERT_TRUE(profiles) << "the profiles cannot be read from " << m_dir << "/data";
  EXPECT_EQ(profiles->find("\"Character\""), std::string::npos) << "a book page is no rescue: " << *profiles;
}

}  // namespace
}  // namespace Marrowfen::Testing
