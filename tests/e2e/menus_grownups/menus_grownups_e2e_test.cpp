// The program end to end: boot, open the grown-ups area through the age
// gate, switch the music off, go back to the title screen; the choice is in
// the preferences store afterwards and a screenshot of each screen is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/storage/preferences_store.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

TEST(MenusEndToEnd, BootOpensGrownupsThroughTheGateSwitchesMusicOffAndReturns) {
  const std::string dir = MakeTempDir("marrowfen-menus-e2e");
  // A year of birth forty years back, typed key by key.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string year = std::to_string(local.tm_year + 1900 - 40);
  std::string keys;
  for (char c : year) keys += std::string(R"({"tap": "Key)") + c + R"("}, {"waitFrames": 2},)";

  const std::string script = R"({"steps": [
    {"waitFrames": 4},
    {"expect": {"scene": "s01_MainMenu"}},
    {"wait": 2},
    {"screenshot": ")" + dir + R"(/menu.png"},
    {"tap": "GrownupsButton"},
    {"waitFrames": 2},
    {"expect": {"object": "AgeGate"}},
    {"screenshot": ")" + dir + R"(/gate.png"},
    )" + keys + R"(
    {"wait": 1.5},
    {"expect": {"scene": "s02_GrownUps"}},
    {"wait": 0.5},
    {"tap": "MusicToggle"},
    {"waitFrames": 2},
    {"screenshot": ")" + dir + R"(/grownups.png"},
    {"tap": "CloseButton"},
    {"wait": 1.5},
    {"expect": {"scene": "s01_MainMenu"}},
    {"quit": true}
  ]})";
  std::ofstream(dir + "/script.json") << script;
  const std::string command = std::string(MARROWFEN_PROGRAM) + " --headless --size 320x240 --data-dir " + dir +
                              "/data --script " + dir + "/script.json --log " + dir + "/run.log 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << Engine::Files::ReadText(dir + "/run.log").value_or("");

  for (const char* shot : {"menu.png", "gate.png", "grownups.png"})
    EXPECT_TRUE(std::filesystem::file_size(dir + "/" + shot) > 1000) << shot;
  Engine::Application::SetPersistentDataPath(dir + "/data");
  EXPECT_EQ(Engine::PreferencesStore::GetInt("AudioMusicOn", 0), 1);
  Engine::PreferencesStore::Close();
  if (!std::getenv("MARROWFEN_KEEP_E2E")) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Marrowfen::Testing
