/*
 * Taps the buttons of the audio test scene and checks what they do to the audio manager and how
 * they show it. Set-up loads the scene and steps a frame to lay out the canvas, which taps rely on
 * to turn an element's position into a screen point. Tests then look objects up by name, tap them,
 * and compare the button's state, colour and channel with the manager's own channels.
 */
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "tests/audio/audio_fixture.h"

namespace {

using FernHall::Audio::AudioGroup;
using FernHall::Audio::AudioManagerTestPlayButton;
using Marrowfen::Testing::AudioTest;
using State = AudioManagerTestPlayButton::State;

// Searches depth first and returns the first match, so a parent wins over its descendants and an
// earlier child over a later one. Returns null when nothing has the name.
Engine::GameObject* FindIn(Engine::Transform* t, const std::string& name) {
  if (t->GetGameObject()->Name() == name) return t->GetGameObject();
  for (int i = 0; i < t->ChildCount(); ++i)
    if (Engine::GameObject* g = FindIn(t->GetChild(i), name)) return g;
  return nullptr;
}

// The test scene, driven through the event system with a synthetic pointer.
class AudioTestControlsTest : public AudioTest {
 protected:
  // Puts a 1024 x 768 screen back, so that later tests in the same process do not inherit the
  // small one from SetUp.
  void TearDown() override {
    AudioTest::TearDown();
    Engine::Screen::SetResolution(1024, 768);
  }
  void SetUp() override {
    AudioTest::SetUp();
    // A small screen keeps each frame's drawing cheap; the canvas scales to it.
    Engine::Screen::SetResolution(200, 150);
    FernHall::Audio::RegisterAudioTestScene();
    ASSERT_TRUE(Engine::SceneManager::LoadSceneImmediate(FernHall::Audio::kAudioTestSceneName));
    Frames(1);  // lay the canvas out
  }
  // Searches the scene that is active now, so a lookup after a reload finds the new objects.
  static Engine::GameObject* Find(const std::string& name) {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (Engine::GameObject* g = FindIn(root->GetTransform(), name)) return g;
    return nullptr;
  }
  // Presses and releases the pointer over the centre of the named element.
  void Tap(const std::string& name) {
    Engine::GameObject* go = Find(name);
    // A failed ASSERT leaves only Tap, not the test that called it; the test goes on and its own
    // checks run.
    ASSERT_NE(go, nullptr) << name;
    auto* canvas = Engine::FindObjectOfType<Engine::Canvas>();
    Engine::Vector2 screen;
    ASSERT_TRUE(canvas->WorldToScreen(go->GetTransform()->Position(), screen));
    auto* events = Engine::EventSystem::Current();
    // Press and release happen with no frame between them, so a test can check the button's
    // reaction straight after Tap.
    events->PointerDown(0, screen);
    events->PointerUp(0, screen);
  }
  static AudioManagerTestPlayButton* PlayButton(const std::string& name) {
    return Find(name)->GetComponent<AudioManagerTestPlayButton>();
  }
  static Engine::Color ImageColour(const std::string& name) {
    return Find(name)->GetComponent<Engine::Image>()->GetColor();
  }
};

// A play button is green while its sound plays and white when it is ready.
const Engine::Color kGreen(0, 1, 0, 1), kWhite(1, 1, 1, 1);

TEST_F(AudioTestControlsTest, PlayButtonShowsItsSoundFromTapToEnd) {
  Engine::LogCapture log;
  Tap("Play Tap");  // not loaded yet: the load has to be waited for
  auto* button = PlayButton("Play Tap");
  EXPECT_EQ(button->CurrentState(), State::Playing);
  EXPECT_EQ(ImageColour("Play Tap"), kGreen);
  // The button has its channel from the tap on, even while the clip is still loading.
  ASSERT_NE(button->Channel(), nullptr);
  // Loading and loaded do not turn a playing button yellow; the end turns it white.
  ASSERT_GE(FramesUntilLoaded([&] { return button->CurrentState() == State::Ready; }), 1);
  EXPECT_EQ(ImageColour("Play Tap"), kWhite);
  EXPECT_EQ(button->Channel(), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Change State: Ready"), 1);
  // The shared prefix catches both the loading and the loaded state in one check.
  EXPECT_EQ(log.CountContaining("Change State: Load"), 0);
}

TEST_F(AudioTestControlsTest, SecondTapStopsTheSound) {
  Hold("music_a");
  Tap("Play Music A");
  auto* button = PlayButton("Play Music A");
  // Kept aside so that the channel itself can be checked after the second tap.
  auto* channel = button->Channel();
  ASSERT_TRUE(channel && channel->IsPlaying());
  Frames(5);
  Tap("Play Music A");
  EXPECT_EQ(button->CurrentState(), State::Ready);
  EXPECT_EQ(ImageColour("Play Music A"), kWhite);
  // The stop frees the channel within the tap; no frame has to pass.
  EXPECT_TRUE(channel->IsAvailable());
  EXPECT_FALSE(Manager()->IsPlaying(AudioGroup::MUSIC));
}

TEST_F(AudioTestControlsTest, PlayButtonWithoutAGroupDoesNothing) {
  auto* button = Find("Play Tap")->GetComponent<AudioManagerTestPlayButton>();
  button->SetGroup(AudioGroup::NONE);
  Tap("Play Tap");
  EXPECT_EQ(button->CurrentState(), State::Ready);
  EXPECT_EQ(button->Channel(), nullptr);
  // The pool is still empty, so the tap did not start a sound under some other group either.
  EXPECT_TRUE(Manager()->Channels().empty());
}

TEST_F(AudioTestControlsTest, GroupButtonsFadeAndStopTheirGroupOnly) {
  Hold("music_a");
  Hold("sfx_jingle");
  auto* music = Manager()->PlayMusic(Address("music_a"));
  auto* sfx = Manager()->PlaySFX(Address("sfx_jingle"));
  Tap("Fade Out MUSIC");
  EXPECT_TRUE(music->IsFading());
  EXPECT_FALSE(sfx->IsFading());
  Frames(60);
  // 60 of the fade's 120 frames have passed: 0.6 * (1 - 60/120) = 0.3.
  EXPECT_NEAR(Volume(music), 0.3f, 0.02f);  // halfway through a 2 s fade
  Tap("Stop SFX");
  EXPECT_TRUE(sfx->IsAvailable());
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioTestControlsTest, ReloadButtonReloadsOnceAndMusicPlaysOn) {
  Hold("music_a");
  auto* music = Manager()->PlayMusic(Address("music_a"));
  int loads = 0;
  auto id = Engine::SceneManager::SceneLoaded().Subscribe([&](Engine::Scene&) { ++loads; });
  auto* reload = Find("Reload Scene")->GetComponent<FernHall::Audio::AudioManagerTestReloadSceneButton>();
  Tap("Reload Scene");
  // Both taps land before a frame runs. The first disables the button, so the second does not ask
  // for another load.
  Tap("Reload Scene");
  EXPECT_FALSE(reload->Enabled());
  Frames(2);
  EXPECT_EQ(loads, 1);
  // `reload` is only compared here, not used, because the reload has replaced the object it
  // pointed to.
  EXPECT_NE(Find("Reload Scene")->GetComponent<FernHall::Audio::AudioManagerTestReloadSceneButton>(), reload);
  // The music's channel outlives the scene it was started in.
  EXPECT_TRUE(music->IsPlaying());
  // The handler holds a reference to the local `loads`, so it must be gone before the test
  // returns.
  Engine::SceneManager::SceneLoaded().Unsubscribe(id);
}

TEST_F(AudioTestControlsTest, PlaySfxComponentPlaysItsEffect) {
  Hold("sfx_tap");
  auto* go = Engine::GameObject::Create("Tap Sound");
  auto* play = go->AddComponent<FernHall::Audio::AudioPlaySFX>();
  play->SetSfx(Key("sfx_tap"));
  play->UE_Play();
  EXPECT_TRUE(Manager()->IsPlaying(Key("sfx_tap")));
  // The component was given only a key; it picks the SFX group itself.
  EXPECT_EQ(Manager()->Channels().front()->Group(), AudioGroup::SFX);
}

}  // namespace
