// The grown-ups area through real taps: the machine's order, the three
// switches (and their stored preferences), the code gate in front of the
// reset question and the pictures folder, the reset itself, opening the
// pictures folder and the way back to the title screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/audio_manager.h"
#include "engine/services/services.h"
#include "engine/storage/preferences_store.h"
#include "engine/storage/save_data_store.h"
#include "game/shell/shell.h"
#include "tests/game/shell/menu_fixture.h"

namespace Marrowfen::Testing {
namespace {

using FernHall::Audio::AudioManager;
using MFN::Globals;
using MFN::Manager;
using MFN::Profiles::ProfileManager;

class GrownupsTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Boot();
    Engine::SceneManager::LoadSceneImmediate("s02_GrownUps");
    Seconds(0.5f);  // the panel's opening animation
  }
  ParentGateOld::ParentGate* CodeGate() { return Get<ParentGateOld::ParentGate>("CodeGate"); }
  void TypeCode(const std::vector<int>& digits) {
    for (int d : digits) Tap("CodeKey" + std::to_string(d));
  }
  static std::string BoxText(int i) {
    return Find("CodeBox" + std::to_string(i))->GetComponentInChildren<Engine::Text>()->GetText();
  }
};

TEST_F(GrownupsTest, IntroOpensThePanelAnnouncesAndMovesOnToActive) {
  Engine::SceneManager::LoadSceneImmediate("s02_GrownUps");
  EXPECT_EQ(screens, (std::vector<std::string>{"s02_GrownUps", "s02_GrownUps"}));  // SetUp's load and this one
  EXPECT_EQ(CurrentState("GrownupsStates"), "Active");
  EXPECT_TRUE(Get<Engine::WindowPanel>("GrownupsPanel")->IsOn());
  EXPECT_FALSE(Find("ResetPanel")->ActiveSelf());
}

// Each switch flips its audio group both ways and is remembered the same way.
TEST_F(GrownupsTest, SwitchesFlipTheirAudioGroupAndRememberTheChoice) {
  struct Case {
    const char* toggle;
    bool (AudioManager::*on)() const;
    const char* key;
  };
  const Case cases[] = {{"MusicToggle", &AudioManager::MusicOn, AudioManager::KEY_MUSIC_ON},
                        {"VoiceToggle", &AudioManager::VoOn, AudioManager::KEY_VO_ON},
                        {"SoundsToggle", &AudioManager::SfxOn, AudioManager::KEY_SFX_ON}};
  AudioManager* audio = AudioManager::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    EXPECT_TRUE(Get<Engine::Toggle>(c.toggle)->IsOn());
    Tap(c.toggle);
    EXPECT_FALSE((audio->*c.on)());
    EXPECT_FALSE(Get<Engine::Toggle>(c.toggle)->IsOn());
    EXPECT_NE(Engine::PreferencesStore::GetInt(c.key, 0), AudioManager::AUDIO_ON);
    Tap(c.toggle);
    EXPECT_TRUE((audio->*c.on)());
    EXPECT_EQ(Engine::PreferencesStore::GetInt(c.key, 99), AudioManager::AUDIO_ON);
  }
  // Both halves of a pair flip the switch: "off" while already off turns it on.
  auto* active = Get<MFN::Grownups::StateGrownupsActive>("Active");
  active->UE_ToggleMusicOff();
  active->UE_ToggleMusicOff();
  EXPECT_TRUE(audio->MusicOn());
}

TEST_F(GrownupsTest, SwitchesShowTheSidesTheGameStartedWith) {
  Engine::PreferencesStore::SetInt(AudioManager::KEY_MUSIC_ON, 1);
  AudioManager::Instance()->ToggleMusic();  // as a restart with that preference would leave it
  Engine::SceneManager::LoadSceneImmediate("s02_GrownUps");
  EXPECT_FALSE(Get<Engine::Toggle>("MusicToggle")->IsOn());
  EXPECT_TRUE(Get<Engine::Toggle>("SoundsToggle")->IsOn());
}

TEST_F(GrownupsTest, ResetAsksForTheCodeThenTheQuestionAndYesClearsProgressButNotTheFirstPlayFlag) {
  ProfileManager::Instance()->SaveRescue(Globals::CHARACTERS::Tansy);
  Manager::Instance()->SaveArtwork(Globals::CHARACTERS::Tansy, 0);
  Manager::Instance()->FirstPlayComplete();

  Tap("ResetButton");
  auto* gate = CodeGate();
  ASSERT_TRUE(gate->GetGameObject()->ActiveSelf());
  EXPECT_EQ(CurrentState("GrownupsStates"), "Active");
  const std::vector<int> code = gate->CodeValues();
  ASSERT_EQ(code.size(), 4u);

  // A wrong entry keeps its digits in the wrong colour for a second and ignores keys meanwhile.
  std::vector<int> wrong = code;
  wrong[3] = (wrong[3] + 1) % 10;
  TypeCode(wrong);
  EXPECT_TRUE(gate->IsTestingCode());
  EXPECT_EQ(BoxText(3), std::to_string(wrong[3]));
  EXPECT_EQ(Find("CodeBox0")->GetComponent<Engine::Image>()->GetColor(), gate->colorWrong);
  TypeCode({code[0]});
  EXPECT_EQ(gate->UserCode(), wrong);
  Seconds(1);
  EXPECT_EQ(BoxText(0), "");
  EXPECT_EQ(gate->CodeValues(), code);  // same code, new try

  TypeCode(code);
  EXPECT_EQ(Find("CodeBox0")->GetComponent<Engine::Image>()->GetColor(), gate->colorCorrect);
  Seconds(1.5f);
  EXPECT_EQ(CurrentState("GrownupsStates"), "Active");  // success waits for correctDuration
  Seconds(0.6f);
  EXPECT_EQ(CurrentState("GrownupsStates"), "Reset");
  EXPECT_FALSE(gate->GetGameObject()->ActiveSelf());
  Seconds(0.5f);

  // No changes nothing stored.
  const auto before = Engine::SaveDataStore::LoadJson(ProfileManager::KEY_PROFILES);
  Tap("NoButton");
  EXPECT_EQ(CurrentState("GrownupsStates"), "Active");
  EXPECT_EQ(Engine::SaveDataStore::LoadJson(ProfileManager::KEY_PROFILES), before);
  EXPECT_EQ(Manager::Instance()->SavedCharacter(), Globals::CHARACTERS::Tansy);
  Seconds(0.5f);
  EXPECT_FALSE(Find("ResetPanel")->ActiveSelf());

  // Each opening of the gate draws a new code; yes clears the progress.
  Tap("ResetButton");
  TypeCode(CodeGate()->CodeValues());
  Seconds(2.6f);
  ASSERT_EQ(CurrentState("GrownupsStates"), "Reset");
  Tap("YesButton");
  EXPECT_EQ(CurrentState("GrownupsStates"), "Active");
  ASSERT_EQ(ProfileManager::Instance()->Profiles().size(), 1u);
  EXPECT_TRUE(ProfileManager::Instance()->Profiles()[0].RescueData.empty());
  EXPECT_NE(Engine::SaveDataStore::LoadJson(ProfileManager::KEY_PROFILES), before);
  EXPECT_EQ(Manager::Instance()->SavedCharacter(), Globals::CHARACTERS::None);
  EXPECT_FALSE(Manager::Instance()->FirstPlay());
}

TEST_F(GrownupsTest, ClosingTheCodeGateHidesItWithoutTheQuestion) {
  Tap("ResetButton");
  int closed = 0;
  CodeGate()->Event_Close.Subscribe([&] { ++closed; });
  Tap("CodeGateClose");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(CodeGate()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(CurrentState("GrownupsStates"), "Active");
}

// The area names the folder the pictures go to, and opens it in the file
// manager (here a stand-in opener that writes down what it was given) only
// once the code is right.
TEST_F(GrownupsTest, ShowsWhereThePicturesAreAndOpensThatFolderOnlyAfterTheCode) {
  const std::string pictures = DataDir() + "/pics";
  Engine::GalleryService::SetPicturesPath(pictures);
  Engine::SceneManager::LoadSceneImmediate("s02_GrownUps");
  Seconds(0.5f);
  const std::string album = pictures + "/Marrowfen";
  EXPECT_EQ(Get<Engine::Text>("PicturesFolder")->GetText(), album);

  const std::string opener = DataDir() + "/opener.sh", opened = DataDir() + "/opened.txt";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > " << opened << "\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Engine::FolderOpener::SetOpener(opener);

  Tap("OpenPicturesButton");
  ASSERT_TRUE(CodeGate()->GetGameObject()->ActiveSelf());
  Tap("CodeGateClose");  // closed: nothing opens
  Tap("OpenPicturesButton");
  TypeCode(CodeGate()->CodeValues());
  Seconds(2.6f);
  EXPECT_EQ(CurrentState("GrownupsStates"), "Active");  // not the reset question
  // The opener runs on its own; give it a moment of real time.
  for (int i = 0; i < 100 && !Engine::Files::Exists(opened); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Engine::Files::ReadText(opened).value_or("(not opened)"), album + "\n");
  EXPECT_TRUE(std::filesystem::is_directory(album));  // made for the file manager to show
}

TEST_F(GrownupsTest, CloseLeavesThroughTheOutroForTheMainMenu) {
  Tap("CloseButton");
  EXPECT_EQ(CurrentState("GrownupsStates"), "Outro");
  ASSERT_TRUE(Engine::App::RunUntil([] { return ActiveScene() == "s01_MainMenu"; }, 240));
}

}  // namespace
}  // namespace Marrowfen::Testing
