// A tour through every scene with the renderer's check on
// (MARROWFEN_RENDER_CHECK): each frame is drawn retained, then in full, and
// any difference is logged with its first pixel. The tour passes the title,
// the loading display, the map with its intro, panning (the view moves by
// whole pixels: the last picture is moved), popups and alerts, painting
// with a stroke, a fill and a capture, and the video back on the map.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "tests/e2e/program_run.h"

namespace Marrowfen::Testing {
namespace {

class RetainedCheckEndToEnd : public ProgramRun {};

TEST_F(RetainedCheckEndToEnd, EveryFrameOfATourMatchesAFullRedraw) {
  std::string bar;
  for (const char* c : {"Colonel_Wemby", "Dusk", "Nib", "Quibble", "Rumble", "Tansy", "Zephyr"})
    bar += std::string(R"({"tap": "BarBtn_)") + c + R"("}, {"waitFrames": 2},)";
  setenv("MARROWFEN_RENDER_CHECK", "1", 1);
  const int status = Run(R"({"steps": [
    {"waitFrames": 4},
    {"expect": {"scene": "s01_MainMenu"}},
    {"wait": 2},
    {"tap": "PlayButton"},
    {"expect": {"object": "LoadingDisplay", "within": 5}},
    {"expect": {"scene": "s03_ComputerMap", "within": 5}},
    {"expect": {"object": "NewsPopup", "within": 5}},
    {"wait": 16},
    {"drag": {"from": [300, 200], "to": [180, 150], "seconds": 0.5}},
    {"drag": {"from": [180, 150], "to": [330, 230], "seconds": 0.4}},
    {"waitFrames": 3},
    )" + bar + R"(
    {"wait": 0.5},
    {"tap": "PaintButton"},
    {"expect": {"scene": "s04_Painting", "within": 5}},
    {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
    {"wait": 2.5},
    {"tap": "Tool-Marker"},
    {"drag": {"from": [160, 161], "to": [330, 161], "seconds": 0.5}},
    {"waitFrames": 5},
    {"tap": "Tool-Bucket"},
    {"tap": [200, 103]},
    {"waitFrames": 40},
    {"tap": "Capture Button"},
    {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 6}},
    {"wait": 1},
    {"tap": "Back"},
    {"expect": {"scene": "s03_ComputerMap", "within": 5}},
    {"wait": 4},
    {"quit": true}
  ]})",
                         "512x384");
  unsetenv("MARROWFEN_RENDER_CHECK");
  const std::string log = Engine::Files::ReadText(m_dir + "/run.log").value_or("");
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(log.find("Checking every retained frame against a full redraw"), std::string::npos) << "the check ran";
  // scripts/test runs this tour a second time on the portable pixel rows.
  if (std::getenv("MARROWFEN_DISABLE_SIMD")) {
    EXPECT_NE(log.find("MARROWFEN_DISABLE_SIMD is set"), std::string::npos) << "the program saw the switch";
  }
  EXPECT_EQ(log.find("differs from a full redraw"), std::string::npos) << log;
}

}  // namespace
}  // namespace Marrowfen::Testing
