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
#include "engine/storage/preferences_store.h"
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

// Six friends rescued, one of them twice (seven entries), music switched off
// by a grown-up: painting the seventh friend completes the game, and the
// rescue video holds the music without ever turning it on.
TEST_F(MapEndToEnd, TheLastDistinctFriendCompletesTheGameAndTheVideoKeepsTheMusicOff) {
  Engine::Application::SetPersistentDataPath(m_dir + "/data");
  ASSERT_TRUE(Engine::SaveDataStore::SaveJson("FIRST_PLAY", "false"));
  std::string rescues;
  for (int c : {1, 2, 3, 4, 5, 6, 1}) rescues += (rescues.empty() ? "" : ",") + std::string(R"({"Character":)") +
                                                 std::to_string(c) + R"(,"ImageUrl":null})";
  ASSERT_TRUE(Engine::SaveDataStore::SaveJson(
      "Profiles", R"([{"Id":"4d3c1f60-5a1e-4a8e-9c61-0d6f2f7c9b10","RescueData":[)" + rescues +
                      R"(],"HasCompletedAllRescues":false}])"));
  Engine::SaveDataStore::Close();
  ASSERT_TRUE(Engine::PreferencesStore::SetInt("AudioMusicOn", 1));  // a grown-up switched music off
  Engine::PreferencesStore::Close();

  // Colonel Wemby (the painting scene's first character) is the one still missing.
  ASSERT_EQ(ProgramRun::Run(R"({"steps": [
    {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
    {"wait": 2.5},
    {"tap": "Capture Button"},
    {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 8}},
    {"wait": 3},
    {"tap": "Back"},
    {"expect": {"scene": "s03_ComputerMap", "within": 10}},
    {"expect": {"log": "[AudioManager] Music held for a video", "within": 5}},
    {"expect": {"log": "[ProfileManger GAME COMPLETE]", "within": 20}},
    {"quit": true}
  ]})", "512x384", "--scene s04_Painting"),
            0)
      << Engine::Files::ReadText(m_dir + "/run.log").value_or("");

  EXPECT_EQ(Events("AllComplete").size(), 1u);
  auto profiles = nlohmann::json::parse(Engine::SaveDataStore::LoadJson("Profiles").value_or("[]"));
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0]["Id"], "4d3c1f60-5a1e-4a8e-9c61-0d6f2f7c9b10");
  EXPECT_EQ(profiles[0]["RescueData"].size(), 8u);
  EXPECT_EQ(profiles[0]["HasCompletedAllRescues"], true);
  // The music came back as the switch says, off, and the switch stayed off.
  EXPECT_EQ(CountInLog("[AudioManager] Music released: it plays as its switch says (off)"), 1);
  EXPECT_EQ(CountInLog("(on)"), 0);
  EXPECT_EQ(Engine::PreferencesStore::GetInt("AudioMusicOn", 0), 1);
  Engine::PreferencesStore::Close();
}

}  // namespace
}  // namespace Marrowfen::Testing
