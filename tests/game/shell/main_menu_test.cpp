// The title screen through real taps: the machine's order, the entrance, the
// outro's single map load, and the grown-ups button behind the age gate.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "audio/audio_manager.h"
#include "engine/core/files.h"
#include "engine/ui/text.h"
#include "game/shell/shell.h"
#include "loading/loading_manager.h"
#include "tests/game/shell/menu_fixture.h"

namespace Marrowfen::Testing {
namespace {

using MFN::Globals;
using MFN::Manager;

// Boots the whole game before each test, so the menu is already the active scene when a test body
// starts.
class MainMenuTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Boot();
  }
  // Loads the menu afresh, which restarts its entrance, then drops the menu's own screen event. A
  // later comparison of `screens` therefore sees just the scenes reached from the menu.
  void OpenMenu() {
    Engine::SceneManager::LoadSceneImmediate("s01_MainMenu");
    screens.clear();
  }
  static float ScaleX(const std::string& name) { return Find(name)->GetTransform()->LocalScale().x; }
  // Presses one key per digit from the left: 1985 taps Key1, Key9, Key8 and Key5.
  void TypeYear(int year) {
    for (char c : std::to_string(year)) Tap(std::string("Key") + c);
  }
};

TEST_F(MainMenuTest, IntroClearsTheSavedCharacterAnnouncesAndMovesOnAtOnceWhileTheEntranceRuns) {
  // Without a saved character here, the None expected below could simply be left over from the
  // boot.
  Manager::Instance()->SaveArtwork(Globals::CHARACTERS::Nib, 0);
  std::vector<std::string> seen;
  // Notes the machine's state at the moment the event is sent. When the load returns the machine
  // is already in Active, so reading the state afterwards could not tell which state announced the
  // screen.
  Engine::AnalyticsService::Recorded().Subscribe([&](const Engine::AnalyticsEvent& e) {
    if (e.name == "Screen") seen.push_back(CurrentState("MainMenuStates"));
  });
  Engine::SceneManager::LoadSceneImmediate("s01_MainMenu");
  EXPECT_EQ(Manager::Instance()->SavedCharacter(), Globals::CHARACTERS::None);
  EXPECT_EQ(seen, std::vector<std::string>{"Intro"});  // the screen event came from the intro
  EXPECT_EQ(CurrentState("MainMenuStates"), "Active");
  auto* audio = FernHall::Audio::AudioManager::Instance();
  EXPECT_TRUE(audio->GetChannel(Engine::AssetKey::FromAddress("Audio/music_title")));

  EXPECT_FLOAT_EQ(ScaleX("Background"), 1.2f);
  EXPECT_FLOAT_EQ(ScaleX("PlayButton"), 0);
  Seconds(0.9f);  // the first characters are in, the buttons still wait for their delays
  EXPECT_GT(ScaleX("Character_Colonel_Wemby"), 0.9f);
  EXPECT_FLOAT_EQ(ScaleX("PlayButton"), 0);
  // With the 0.9 s above this makes 54 + 60 = 114 frames, or 1.9 s, by which the scales have
  // reached their end values.
  Seconds(1.0f);
  EXPECT_NEAR(ScaleX("Background"), 1.4f, 1e-4);
  EXPECT_NEAR(ScaleX("Logo"), 0.78f, 1e-4);
  EXPECT_NEAR(ScaleX("PlayButton"), 1, 1e-4);
  EXPECT_NEAR(ScaleX("GrownupsButton"), 1, 1e-4);
  EXPECT_EQ(CurrentState("MainMenuStates"), "Active");
}

// On a wide window (19.5:9) and a tall one (3:4) the whole title screen is in
// view: the banner and the play button are not cut at the top and bottom, nor
// the characters at the sides, and the background still covers the screen.
TEST_F(MainMenuTest, EverythingIsInViewOnWideAndTallScreensAndTheBackgroundCoversThem) {
  for (Engine::Vector2Int size : {Engine::Vector2Int{390, 180}, Engine::Vector2Int{150, 200}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Engine::Screen::SetResolution(size.x, size.y);
    OpenMenu();
    Seconds(2.5f);  // the entrance is over
    auto corners = [](const std::string& name) {
      return Find(name)->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    };
    std::vector<std::string> names = {"Logo", "PlayButton", "GrownupsButton", "BookButton", "PicturesButton"};
    for (int i = 0; i < Globals::kCharacterCount; ++i)
      names.push_back("Character_" + Globals::Name(Globals::CHARACTERS(i)));
    const float slack = 0.5f;
    for (const std::string& name : names) {
      // Corner 0 is the lower left and corner 2 the upper right, so these four checks bound the
      // whole rectangle; at 390x180 the right edge may reach 390.5.
      const auto c = corners(name);
      EXPECT_GE(c[0].x, -slack) << name;
      EXPECT_GE(c[0].y, -slack) << name;
      EXPECT_LE(c[2].x, size.x + slack) << name;
      EXPECT_LE(c[2].y, size.y + slack) << name;
    }
    // No slack here: the background has to reach each screen edge or go past it.
    const auto bg = corners("Background");
    EXPECT_LE(bg[0].x, 0);
    EXPECT_LE(bg[0].y, 0);
    EXPECT_GE(bg[2].x, size.x);
    EXPECT_GE(bg[2].y, size.y);
  }
}

TEST_F(MainMenuTest, PlayPressedTwiceLocksTheButtonsAndLoadsTheMapOnce) {
  OpenMenu();
  // The play button is still at scale 0 after 0.9 s; two seconds let it reach full size before the
  // tap.
  Seconds(2);
  Tap("PlayButton");
  EXPECT_EQ(CurrentState("MainMenuStates"), "Outro");
  EXPECT_FALSE(Get<Engine::Button>("PlayButton")->Interactable());
  EXPECT_FALSE(Get<Engine::Button>("GrownupsButton")->Interactable());
  Tap("PlayButton");
  ASSERT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == "s03_ComputerMap"; }, 600));
  // Leaves time for a second load to show up; it would add another entry to `screens` and fail the
  // exact comparison.
  Seconds(1);
  EXPECT_EQ(screens, std::vector<std::string>{"s03_ComputerMap"});
}

// Play answers in the frame it is pressed, and something keeps moving until
// the map's loading screen: with the sound off there is no voice to wait for.
TEST_F(MainMenuTest, PlayPopsAtOnceAndALoadingRingSpinsUntilTheMap) {
  OpenMenu();
  Seconds(2);
  FernHall::Audio::AudioManager::Instance()->ToggleVO();  // the sound off
  Tap("PlayButton");
  Frames(1);
  EXPECT_GT(ScaleX("PlayButton"), 1.0f) << "the pressed button pops";
  Engine::GameObject* ring = Find("PlayLoading");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->ActiveInHierarchy());
  float angle = ring->GetTransform()->LocalEulerAngles().z;
  for (int i = 0; i < 4; ++i) {
    Seconds(0.5f);
    ASSERT_EQ(ActiveScene(), "s01_MainMenu");
    const float now = ring->GetTransform()->LocalEulerAngles().z;
    EXPECT_GT(std::abs(std::remainder(now - angle, 360.0f)), 30) << "still turning at " << (i + 1) * 0.5 << " s";
    angle = now;
  }
  EXPECT_NEAR(ScaleX("PlayButton"), 0, 1e-3f);
  ASSERT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == "s03_ComputerMap"; }, 600));
}

TEST_F(MainMenuTest, GrownupsButtonOpensTheAgeGateAndOnlyTheRightYearOpensTheArea) {
  OpenMenu();
  Seconds(2);
  Tap("GrownupsButton");
  ASSERT_TRUE(Find("AgeGate"));
  auto* gate = Get<ParentGate>("ParentGate");
  std::vector<bool> results;
  gate->Event_Complete.Subscribe([&](bool passed) { results.push_back(passed); });

  // Years are counted from the gate's own current year, so the test does not go stale: in 2030,
  // 2020 is refused and 1990 passes.
  const int year = ParentGate::CurrentYear();
  TypeYear(year - 10);  // ten years old
  EXPECT_TRUE(Get<Engine::ShakeEffect>("ParentGate")->IsShaking());
  Seconds(0.6f);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Find("Box" + std::to_string(i))->GetComponentInChildren<Engine::Text>()->GetText(), "_");
  EXPECT_EQ(gate->Index(), 0);
  // A refused year reports nothing and the gate stays for another try; false is the result of
  // closing it.
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(ActiveScene(), "s01_MainMenu");

  TypeYear(year - 40);
  EXPECT_EQ(results, std::vector<bool>{true});
  ASSERT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == "s02_GrownUps"; }, 240));
  EXPECT_EQ(screens, std::vector<std::string>{"s02_GrownUps"});
}

TEST_F(MainMenuTest, ClosingTheAgeGateReportsFalseAndRemovesItHalfASecondLater) {
  OpenMenu();
  Seconds(2);
  Tap("GrownupsButton");
  std::vector<bool> results;
  Get<ParentGate>("ParentGate")->Event_Complete.Subscribe([&](bool passed) { results.push_back(passed); });
  Tap("GateClose");
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(Find("AgeGate"));
  Seconds(0.5f);
  EXPECT_FALSE(Find("AgeGate"));
  // Passes time so that a scene change started by the false result would show.
  Seconds(1);
  EXPECT_EQ(ActiveScene(), "s01_MainMenu");
  Tap("GrownupsButton");  // a new gate each time
  EXPECT_TRUE(Find("AgeGate"));
}

// An album the game cannot write to (a file, a dangling or looping link in
// its place) is named on a sign on the title screen and in the grown-ups
// area, with one log line; a usable one shows no sign.
TEST_F(MainMenuTest, ASignNamesAnAlbumTheGameCannotWriteOnTheTitleScreenAndInTheGrownUpsArea) {
  const std::string pictures = DataDir() + "/Pictures", album = pictures + "/Marrowfen";
  const struct {
    const char* name;
    std::function<void()> spoil;
    const char* reason;  // nullptr: no sign
  } cases[] = {
      {"usable", [] {}, nullptr},
      {"a file", [&] { ASSERT_TRUE(Engine::Files::WriteAtomic(pictures, std::string_view("x"))); }, "is not a folder"},
      {"a dangling link", [&] { std::filesystem::create_symlink(DataDir() + "/gone", pictures); }, "a link to nothing"},
      {"a loop",
       [&] {
         std::filesystem::create_symlink(DataDir() + "/b", pictures);
         std::filesystem::create_symlink(pictures, DataDir() + "/b");
       },
       "symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    std::filesystem::remove_all(pictures, ec);
    std::filesystem::remove(DataDir() + "/b", ec);
    c.spoil();
    Engine::LogCapture log;
    for (const char* scene : {"s01_MainMenu", "s02_GrownUps"}) {
      Engine::SceneManager::LoadSceneImmediate(scene);
      Frames(2);
      Engine::GameObject* sign = Find("StorageSign");
      if (!c.reason) {
        EXPECT_EQ(sign, nullptr) << scene;
        continue;
      }
      ASSERT_NE(sign, nullptr) << scene;
      EXPECT_TRUE(sign->ActiveInHierarchy()) << scene;
      const std::string& text = FindIn(sign->GetTransform(), "Label")->GetComponent<Engine::Text>()->GetText();
      EXPECT_NE(text.find(album), std::string::npos) << text;
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
    EXPECT_EQ(log.CountContaining("[StorageSign] Pictures cannot be saved in " + album), c.reason ? 1 : 0);
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
