// The program end to end through the rescue map: from the main menu to the
// map's first visit (intro broadcast), the first alert, its rescue popup
// opened from the alert bar, and the paint button into the painting scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/storage/save_data_store.h"
#include "tests/e2e/program_run.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

class MapEndToEnd : public ProgramRun {
 protected:
  int Run(const std::string& script) { return ProgramRun::Run(script, "256x192"); }
  // The parameters of every event named `name`.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (auto& e : ProgramRun::Events())
      if (e["name"] == name) out.push_back(e["parameters"]);
    return out;
  }
};

TEST_F(MapEndToEnd, FirstVisitIntroThenAnAlertOpensItsPopupAndThePaintButtonLeavesForPainting) {
  // Which alert comes first is random; every bar button is tapped and only a lit one reacts.
  std::string bar;
  for (const char* c : {"Colonel_Wemby", "Dusk", "Nib", "Quibble", "Rumble", "Tansy", "Zephyr"})
    bar += std::string(R"({"tap": "BarBtn_)") + c + R"("}, {"waitFrames": 2},)";
  ASSERT_EQ(Run(R"({"steps": [
    {"waitFrames": 4},
    {"expect": {"scene": "s01_MainMenu"}},
    {"wait": 3},
    {"tap": "PlayButton"},
    {"expect": {"scene": "s03_ComputerMap", "within": 10}},
    {"expect": {"object": "NewsPopup"}},
    {"wait": 16},
    )" + bar + R"(
    {"wait": 0.5},
    {"expect": {"object": "PaintButton"}},
    {"tap": "PaintButton"},
    {"wait": 1.5},
    {"expect": {"scene": "s04_Painting"}},
    {"quit": true}
  ]})"),
            0)
      << Engine::Files::ReadText(m_dir + "/run.log").value_or("");

  // The screens in order, and one alert event from the bar for the character that was then painted.
  std::vector<std::string> screens;
  for (const auto& p : Events("Screen")) screens.push_back(p["CustomName"]);
  EXPECT_EQ(screens, (std::vector<std::string>{"s01_MainMenu", "s03_ComputerMap", "s04_Painting"}));
  auto alerts = Events("RescueAlert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["MFN_Button_UiAlertButton"], true);
  EXPECT_EQ(alerts[0]["MFN_Button_MapAlert"], false);
  EXPECT_EQ(alerts[0]["MFN_All_Completed"], false);
  auto opened = Events("PaintingOpened");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["MFN_Character_Name"], alerts[0]["MFN_Character_Name"]);

  // The intro ran to its end: the first-visit flag is stored as false.
  Engine::Application::SetPersistentDataPath(m_dir + "/data");
  EXPECT_TRUE(Engine::SaveDataStore::HasKey("FIRST_PLAY"));
  EXPECT_FALSE(Engine::SaveDataStore::Load<bool>("FIRST_PLAY", true));
}

}  // namespace
}  // namespace Marrowfen::Testing
