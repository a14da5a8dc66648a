// The program's keys end to end: Esc taps the back or close button of the
// screen in front (the age gate, the grown-ups area, the book's page picker,
// the map's popup, the painting's back button, the map's home button) and
// does nothing on the title screen; F12 saves a screenshot into a folder of
// its own beside the child's pictures.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "tests/e2e/program_run.h"

namespace Marrowfen::Testing {
namespace {

class KeysEndToEnd : public ProgramRun {
 protected:
  // The screens the run showed, in order.
  std::vector<std::string> Screens() const {
    std::vector<std::string> out;
    for (auto& e : Events())
      if (e["name"] == "Screen") out.push_back(e["parameters"]["CustomName"]);
    return out;
  }
  std::string Log() const { return Engine::Files::ReadText(m_dir + "/run.log").value_or(""); }
};

TEST_F(KeysEndToEnd, EscapeClosesTheGateTheGrownupsAndTheBookButNotTheTitleAndF12SavesAPicture) {
  // A year of birth forty years back, typed key by key.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string year;
  for (char c : std::to_string(local.tm_year + 1900 - 40))
    year += std::string(R"({"tap": "Key)") + c + R"("}, {"waitFrames": 2},)";
  ASSERT_EQ(Run(R"({"steps": [
    {"waitFrames": 4}, {"wait": 3},
    {"key": "Escape"}, {"wait": 1},
    {"expect": {"scene": "s01_MainMenu"}},
    {"key": "F12"}, {"key": "F12"},
    {"tap": "GrownupsButton"}, {"waitFrames": 2},
    {"expect": {"object": "AgeGate"}},
    {"key": "Escape"},
    {"expect": {"noObject": "AgeGate", "within": 1}},
    {"tap": "GrownupsButton"}, {"waitFrames": 2},
    )" + year + R"(
    {"wait": 1.5},
    {"expect": {"scene": "s02_GrownUps"}},
    {"wait": 0.5},
    {"key": "Escape"},
    {"expect": {"scene": "s01_MainMenu", "within": 2}},
    {"wait": 2.5},
    {"tap": "BookButton"},
    {"expect": {"object": "BookPage-Ladybird", "within": 6}},
    {"wait": 1},
    {"key": "Escape"},
    {"expect": {"scene": "s01_MainMenu", "within": 6}},
    {"quit": true}
  ]})",
                "320x240"),
            0)
      << Log();

  // The page picker reports no screen event of its own.
  EXPECT_EQ(Screens(), (std::vector<std::string>{"s01_MainMenu", "s02_GrownUps", "s01_MainMenu", "s01_MainMenu"}));
  const std::string log = Log();
  EXPECT_EQ(log.find("[BackControl] Back pressed"), log.find("[BackControl] Back pressed GateClose"))
      << "the title screen answered Esc";
  for (const char* control : {"CloseButton", "BookHome"})
    EXPECT_NE(log.find(std::string("[BackControl] Back pressed ") + control + "\n"), std::string::npos) << control;
  // Headless runs keep their pictures in the data folder; a second screenshot
  // never replaces the first, and none is among the child's pictures.
  for (const char* shot : {"screenshot-1.png", "screenshot-2.png"}) {
    EXPECT_GT(std::filesystem::file_size(m_dir + "/data/Pictures/Marrowfen/Screenshots/" + shot), 1000u) << shot;
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/data/Pictures/Marrowfen/" + shot)) << shot;
  }
}

TEST_F(KeysEndToEnd, EscapeClosesTheRescuePopupLeavesThePaintingAndGoesHomeFromTheMap) {
  // Which alert comes first is random; every bar button is tapped and only a lit one reacts.
  std::string bar;
  for (const char* c : {"Colonel_Wemby", "Dusk", "Nib", "Quibble", "Rumble", "Tansy", "Zephyr"})
    bar += std::string(R"({"tap": "BarBtn_)") + c + R"("}, {"waitFrames": 2},)";
  ASSERT_EQ(Run(R"({"steps": [
    {"waitFrames": 4}, {"wait": 3},
    {"tap": "PlayButton"},
    {"expect": {"scene": "s03_ComputerMap", "within": 10}},
    {"wait": 16},
    )" + bar + R"(
    {"wait": 0.5},
    {"expect": {"object": "PaintButton"}},
    {"key": "Escape"},
    {"expect": {"noObject": "PaintButton", "within": 1.5}},
    {"expect": {"scene": "s03_ComputerMap"}},
    )" + bar + R"(
    {"wait": 0.5},
    {"tap": "PaintButton"},
    {"expect": {"scene": "s04_Painting", "within": 5}},
    {"wait": 2},
    {"key": "Escape"},
    {"expect": {"scene": "s03_ComputerMap", "within": 10}},
    {"wait": 2},
    {"key": "Escape"},
    {"expect": {"scene": "s01_MainMenu", "within": 10}},
    {"quit": true}
  ]})", "256x192"), 0) << Log();

  EXPECT_EQ(Screens(), (std::vector<std::string>{"s01_MainMenu", "s03_ComputerMap", "s04_Painting", "s03_ComputerMap",
                                                 "s01_MainMenu"}));
  const std::string log = Log();
  for (const char* control : {"CloseButton", "Back", "HomeButton"})
    EXPECT_NE(log.find(std::string("[BackControl] Back pressed ") + control + "\n"), std::string::npos) << control;
}

}  // namespace
}  // namespace Marrowfen::Testing
