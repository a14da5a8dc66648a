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

}  // namespace
}  // namespace Marrowfen::Testing
