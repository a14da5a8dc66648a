// The map's pieces inside the real scene, driven directly: bar buttons'
// timing, the video panel's music hold and its single close.
#include "tests/game/map/map_fixture.h"

#include "audio/audio_manager.h"
#include "engine/audio/audio_system.h"
#include "game/shell/profile_manager.h"

namespace MapTesting {
namespace {

// The checks bracket the start of the pulse instead of waiting loosely for it. With N as
// FramesFor(1.2f), the button is still off at N-3, the early tap takes two frames and ends at N-1,
// and two more frames reach N+1, where it must be interactive.
TEST_F(MapSceneTest, ABarButtonTurnsInteractiveOnlyWhenItsPulseStarts) {
  PrepareInteractiveVisit();
  LoadMap();
  auto* btn = manager->AlertBtns()[static_cast<size_t>(CH::Rumble)];
  int taps = 0;
  btn->Event_Tap.Subscribe([&](CH c) {
    EXPECT_EQ(c, CH::Rumble);
    ++taps;
  });
  Frames(60);
  btn->ShowActive();
  Frames(FramesFor(1.2f) - 3);
  EXPECT_FALSE(btn->IsInteractive());
  // This tap has to come to nothing: the count stays at zero and the off picture stays up, so an
  // early press is neither reported nor kept for later.
  TapObject("BarBtn_Rumble");  // two frames: still before the pulse
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(btn->_btnOff->ActiveSelf());
  Frames(2);
  EXPECT_TRUE(btn->IsInteractive());
  EXPECT_TRUE(btn->_btnOn->ActiveSelf());
  EXPECT_FALSE(btn->_btnOff->ActiveSelf());
  Frames(60);
  TapObject("BarBtn_Rumble");
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(btn->_btnOn->ActiveSelf());
  EXPECT_FALSE(btn->_btnPressed->ActiveSelf());
}

// The switch and the silence are checked apart: MusicOn must keep its value throughout, while the
// music bus drops to gain 0 during the video and returns to 1 afterwards. Both switch positions
// run, since a hold made by toggling the switch would show up in one of them.
TEST_F(MapSceneTest, TheVideoHoldsTheMusicSilentAndLeavesTheSwitchAsTheGrownUpSetIt) {
  auto* audio = FernHall::Audio::AudioManager::Instance();
  const auto musicBus = Engine::AudioBus::Music;
  for (bool musicBefore : {true, false}) {
    SCOPED_TRACE(musicBefore ? "music on" : "music off");
    // ToggleMusic only flips the switch, so it is called just when the value differs; the second
    // pass starts from whatever the first left behind.
    if (audio->MusicOn() != musicBefore) audio->ToggleMusic();
    MFN::Manager::Instance()->FirstPlayComplete();
    // The artwork is saved before the map loads because the video then starts with no further call
    // from the test.
    MFN::Manager::Instance()->SaveArtwork(CH::Quibble, 0);
    LoadMap();
    auto* video = Engine::FindObjectOfType<MFN::Map::UIVideoPlayer>(true);
    int finished = 0;
    video->Event_VideoFinished.Subscribe([&] { ++finished; });
    ASSERT_TRUE(Engine::App::RunUntil([&] { return video->_videoPlayer->IsPlaying(); }, 120));
    EXPECT_EQ(audio->MusicOn(), musicBefore) << "during the video";
    EXPECT_EQ(Engine::AudioSystem::Mixer().BusGain(musicBus), 0.0f) << "during the video";
    const Engine::AssetKey soundTrack = video->_videoSounds[static_cast<size_t>(CH::Quibble)];
    ASSERT_TRUE(Engine::App::RunUntil([&] { return audio->IsPlaying(soundTrack); }, 60)) << "the video's sound track";
    video->UE_CloseVideo();  // the close button...
    // No frame runs between the two presses, so the second one arrives while the first close is
    // still under way.
    video->UE_CloseVideo();  // ...pressed twice
    EXPECT_FALSE(audio->IsPlaying(soundTrack)) << "closing the video ends its sound";
    ASSERT_TRUE(Engine::App::RunUntil([&] { return finished > 0; }, 120));
    // RunUntil returns at the first finish event; the extra second gives a duplicate from the
    // second press time to arrive before the count is checked.
    Frames(60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(audio->MusicOn(), musicBefore) << "after the video";
    EXPECT_FALSE(audio->MusicHeld());
    // The gain returns to 1 even in the music-off pass, because the bus carries the hold alone;
    // the switch shows in the channel's own volume, checked below.
    EXPECT_EQ(Engine::AudioSystem::Mixer().BusGain(musicBus), 1.0f);
    // The map's music sounds exactly as the switch says.
    auto* music = audio->GetChannel(manager->_musicMap);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetAudioSource()->Volume() > 0, musicBefore);
  }
}

// RunUntil stops in the first frame that finds the video playing, and no frame runs before the
// checks, so a sound track starting even one frame late would fail.
TEST_F(MapSceneTest, TheVideosPictureAndSoundTrackStartInTheFrameThePanelArrives) {
  // Both are loaded while the panel slides in: neither waits for a load then.
  auto* audio = FernHall::Audio::AudioManager::Instance();
  MFN::Manager::Instance()->FirstPlayComplete();
  MFN::Manager::Instance()->SaveArtwork(CH::Tansy, 0);
  LoadMap();
  auto* video = Engine::FindObjectOfType<MFN::Map::UIVideoPlayer>(true);
  const Engine::AssetKey soundTrack = video->_videoSounds[static_cast<size_t>(CH::Tansy)];
  ASSERT_TRUE(Engine::App::RunUntil([&] { return video->_videoPlayer->IsPlaying(); }, 120));
  EXPECT_EQ(video->_videoPlayer->Frame(), 0);
  EXPECT_TRUE(audio->IsPlaying(soundTrack));
}

TEST_F(MapSceneTest, LeavingTheMapDuringTheVideoReleasesTheMusic) {
  auto* audio = FernHall::Audio::AudioManager::Instance();
  MFN::Manager::Instance()->FirstPlayComplete();
  MFN::Manager::Instance()->SaveArtwork(CH::Nib, 0);
  LoadMap();
  auto* video = Engine::FindObjectOfType<MFN::Map::UIVideoPlayer>(true);
  ASSERT_TRUE(Engine::App::RunUntil([&] { return video->_videoPlayer->IsPlaying(); }, 120));
  // Checking that the hold is on first gives the later check its meaning: it was released, not
  // simply never taken.
  EXPECT_TRUE(audio->MusicHeld());
  // The panel is never closed here, so leaving the scene has to release the hold by itself.
  manager->UE_Home();
  ASSERT_TRUE(Engine::App::RunUntil([] { auto* s = Engine::SceneManager::GetActiveScene(); return s && s->Name() == "s01_MainMenu"; }, 600));
  EXPECT_FALSE(audio->MusicHeld());
  EXPECT_TRUE(audio->MusicOn());
}

}  // namespace
}  // namespace MapTesting

namespace MapTesting {
namespace {

TEST_F(MapSceneTest, LeavingByTheHomeButtonDuringTheReturnSkipsTheCompletionCheck) {
  auto* profiles = MFN::Profiles::ProfileManager::Instance();
  for (CH c : {CH::Colonel_Wemby, CH::Dusk, CH::Nib, CH::Quibble, CH::Rumble, CH::Tansy}) profiles->SaveRescue(c);
  MFN::Manager::Instance()->FirstPlayComplete();
  MFN::Manager::Instance()->SaveArtwork(CH::Zephyr, 0);
  // The capture starts before the map loads, so a completion line logged during loading would be
  // counted too.
  Engine::LogCapture log;
  LoadMap();
  // The video's backdrop holds taps off the map; once it has gone, home is in reach.
  auto* video = Engine::FindObjectOfType<MFN::Map::UIVideoPlayer>(true);
  ASSERT_TRUE(Engine::App::RunUntil([&] { return video->_videoPlayer->IsPlaying(); }, 120));
  video->UE_CloseVideo();
  ASSERT_TRUE(Engine::App::RunUntil([&] { return !video->GetGameObject()->ActiveSelf(); }, 120));
  TapObject("HomeButton");
  ASSERT_TRUE(Engine::App::RunUntil(
      [] { return Engine::SceneManager::GetActiveScene()->Name() == Globals::Name(Globals::SCENE_NAMES::s01_MainMenu); },
      600));
  // The flag alone could not tell a skipped check from one that ran and answered no; the absence
  // of its log line shows that it did not run.
  EXPECT_EQ(log.CountContaining("hasCompleted="), 0);
  EXPECT_FALSE(profiles->ActiveProfile().HasCompletedAllRescues);
}

}  // namespace
}  // namespace MapTesting
