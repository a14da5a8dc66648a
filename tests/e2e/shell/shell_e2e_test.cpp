// The program end to end from its default start-up scene: it reaches the
// main menu without a loading display, a tap on play reaches the map behind
// one, and the data folder holds the screen events and the new profile.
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

class ShellEndToEnd : public ProgramRun {
 protected:
  // No --scene: the program boots its default scene.
  int Run(const std::string& script) { return ProgramRun::Run(script, "320x240"); }
};

TEST_F(ShellEndToEnd, BootsIntoTheMainMenuAndPlaysOnToTheMap) {
  ASSERT_EQ(Run(R"({"steps": [
    {"expect": {"scene": "s00_Boot"}},
    {"waitFrames": 4},
    {"expect": {"scene": "s01_MainMenu"}},
    {"expect": {"object": "PlayButton"}},
    {"wait": 2},
    {"tap": "PlayButton"},
    {"expect": {"object": "LoadingDisplay", "within": 5}},
    {"expect": {"scene": "s01_MainMenu"}},
    {"expect": {"scene": "s03_ComputerMap", "within": 5}},
    {"quit": true}
  ]})"),
            0)
      << Engine::Files::ReadText(m_dir + "/run.log").value_or("");

  // One screen event per scene reached, in order (other events may come from the map).
  std::vector<nlohmann::json> screens;
  for (const auto& e : Events())
    if (e["name"] == "Screen") screens.push_back(e["parameters"]);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0], nlohmann::json({{"CustomName", "s01_MainMenu"}}));
  EXPECT_EQ(screens[1], nlohmann::json({{"CustomName", "s03_ComputerMap"}}));

  // The boot stored a fresh profile; the first-visit flag is untouched.
  Engine::Application::SetPersistentDataPath(m_dir + "/data");
  auto profiles = Engine::SaveDataStore::LoadJson("Profiles");
  ASSERT_TRUE(profiles);
  auto list = nlohmann::json::parse(*profiles);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["RescueData"].size(), 0u);
  EXPECT_FALSE(Engine::SaveDataStore::HasKey("FIRST_PLAY"));
}

// A picture captured in one run is a rescue the next run's map shows: the
// stored profile is read back at start-up, same Id, same rescues.
TEST_F(ShellEndToEnd, ARescueSurvivesARestartAndTheMapShowsIt) {
  ASSERT_EQ(ProgramRun::Run(R"({"steps": [
    {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 5}},
    {"wait": 2.5},
    {"tap": "Capture Button"},
    {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 8}},
    {"quit": true}
  ]})", "512x384", "--scene s04_Painting"),
            0)
      << Engine::Files::ReadText(m_dir + "/run.log").value_or("");
  const nlohmann::json first = StoredProfiles();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(first[0]["RescueData"].size(), 1u);

  // A new launch on the same data folder: the map shows Colonel Wemby rescued.
  ASSERT_EQ(Run(R"({"steps": [
    {"expect": {"scene": "s01_MainMenu", "within": 2}},
    {"wait": 3},
    {"tap": "PlayButton"},
    {"expect": {"scene": "s03_ComputerMap", "within": 10}},
    {"expect": {"object": "Complete_Colonel_Wemby", "within": 1}},
    {"quit": true}
  ]})"),
            0)
      << Engine::Files::ReadText(m_dir + "/run.log").value_or("");
  const nlohmann::json second = StoredProfiles();
  EXPECT_EQ(second, first) << "the same profile stays active: same Id, same rescues";
  EXPECT_EQ(CountInLog("[ProfileManager] No stored profile"), 0);
}

// Windowed launches draw a new seed each time (the parent gate's code and
// the alert order differ); headless runs keep theirs unless --seed says.
TEST_F(ShellEndToEnd, WindowedLaunchesDrawNewSeedsAndHeadlessRunsKeepTheirs) {
  auto seedOf = [&](const std::string& command) {
    const std::string log = m_dir + "/seed.log";
    std::filesystem::remove(log);
    EXPECT_EQ(std::system((command + " --scene EngineDemo --size 160x120 --frames 2 --log " + log + " >/dev/null 2>&1").c_str()), 0);
    const std::string text = Engine::Files::ReadText(log).value_or("");
    const auto at = text.find("[Program] Random seed ");
    return at == std::string::npos ? std::string("none") : text.substr(at + 22, text.find('\n', at) - at - 22);
  };
  const std::string program = MARROWFEN_PROGRAM;
  EXPECT_EQ(seedOf(program + " --headless"), "5");
  EXPECT_EQ(seedOf(program + " --headless"), "5");
  EXPECT_EQ(seedOf(program + " --headless --seed 42"), "42");
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a real window";
  // SDL's X11 and D-Bus back ends keep allocations past the leak check (see e2e_window_click).
  const std::string window = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " + program;
  const std::string a = seedOf(window), b = seedOf(window);
  EXPECT_NE(a, "none");
  EXPECT_NE(a, b);
  EXPECT_EQ(seedOf(window + " --seed 7"), "7");
}

}  // namespace
}  // namespace Marrowfen::Testing
