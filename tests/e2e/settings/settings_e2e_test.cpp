// The program end to end with a settings file: its sound switches start the
// run as set, a bad line costs one log line and nothing else, and under the
// kiosk lock the window's close button shows the parent gate, which a child
// cannot pass and a grown-up can.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "engine/storage/preferences_store.h"
#include "tests/e2e/program_run.h"

namespace Marrowfen::Testing {
namespace {

class SettingsRun : public ProgramRun {
 protected:
  std::string Settings(const std::string& text) {
    const std::string path = m_dir + "/marrowfen.conf";
    std::ofstream(path) << text;
    return "--settings " + path;
  }
  int StoredSwitch(const char* key) {
    Engine::Application::SetPersistentDataPath(m_dir + "/data");
    const int value = Engine::PreferencesStore::GetInt(key, -1);
    Engine::PreferencesStore::Close();
    return value;
  }
};

// The taps of a year of birth `age` years back on the gate's number pad.
std::string YearKeys(int age) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string keys;
  for (char c : std::to_string(local.tm_year + 1900 - age))
    keys += std::string(R"({"tap": "Key)") + c + R"("}, {"waitFrames": 2},)";
  return keys;
}

TEST_F(SettingsRun, SoundSwitchesStartAsTheFileSaysAndABadLineIsOnlyLogged) {
  const std::string settings = Settings("music = off\nvoice = maybe\neffects = off\nlanguage = de\n");
  ASSERT_EQ(Run(R"({"steps": [{"waitFrames": 3}, {"quit": true}]})", "320x240", settings), 0);
  EXPECT_EQ(CountInLog(m_dir + "/marrowfen.conf:2: voice: 'maybe' is not on or off (line skipped)"), 1);
  EXPECT_EQ(StoredSwitch("AudioMusicOn"), 1);  // 0 is on
  EXPECT_EQ(StoredSwitch("AudioSfxOn"), 1);
  EXPECT_EQ(StoredSwitch("AudioVoOn"), -1);  // never set: the game's default
  EXPECT_EQ(CountInLog("[Settings] Language de"), 1);
}

TEST_F(SettingsRun, UnderTheKioskLockClosingAsksTheGateAndOnlyAGrownUpPasses) {
  const std::string settings = Settings("kiosk = yes\n");
  // A child's year: the gate shakes and stays; closing it goes back to the game.
  const std::string child = R"({"steps": [
    {"waitFrames": 4}, {"expect": {"scene": "s01_MainMenu"}},
    {"key": "Close"}, {"waitFrames": 2}, {"expect": {"object": "AgeGate"}},
    {"key": "Close"}, {"waitFrames": 2},
    )" + YearKeys(5) + R"(
    {"wait": 1}, {"expect": {"object": "AgeGate"}},
    {"tap": "GateClose"}, {"wait": 1}, {"expect": {"scene": "s01_MainMenu"}},
    {"key": "Close"}, {"waitFrames": 2}, {"expect": {"object": "AgeGate"}},
    )" + YearKeys(40) + R"(
    {"wait": 2}, {"expect": {"object": "NoSuchObject"}}
  ]})";
  // The grown-up's year ends the run before the last expectation is reached.
  EXPECT_EQ(Run(child, "320x240", settings), 0);
  // The second close while the gate shows asks nothing more.
  EXPECT_EQ(CountInLog("The window asked to close: the parent gate decides (kiosk lock)"), 2);
  EXPECT_EQ(CountInLog("[Settings] Parent gate passed: closing"), 1);

  // Without the lock the close button ends the run at once.
  ASSERT_EQ(Run(R"({"steps": [{"waitFrames": 4}, {"key": "Close"}, {"waitFrames": 2},
                 {"expect": {"object": "NoSuchObject"}}]})",
                "320x240"),
            0);
  EXPECT_EQ(CountInLog("parent gate"), 0);
}

}  // namespace
}  // namespace Marrowfen::Testing
