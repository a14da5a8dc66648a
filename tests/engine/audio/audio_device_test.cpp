/*
 * Runs AudioSystem on the SDL device, once with a driver that opens and once with one that can't.
 * SDL_AUDIODRIVER picks the driver, so it is set before UseDevice opens the device. Both tests
 * then play a source to see what moves playback on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "tests/support/test_support.h"

namespace {

using Engine::AudioSystem;

class AudioDeviceTest : public Marrowfen::Testing::EngineTest {
 protected:
  // The device and the environment outlive a test, so both are put back here, before the base
  // teardown.
  void TearDown() override {
    AudioSystem::UseDevice(std::make_unique<Engine::SilentAudioDevice>());
    unsetenv("SDL_AUDIODRIVER");
    EngineTest::TearDown();
  }
};

TEST_F(AudioDeviceTest, SdlDevicePullsFromTheMixerOnItsOwnThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // SDL's silent driver still runs the callback in real time
  ASSERT_TRUE(AudioSystem::UseDevice(Engine::CreateSdlAudioDevice()));
  EXPECT_STREQ(AudioSystem::Device().Name(), "sdl");
  EXPECT_EQ(AudioSystem::Silent(), nullptr);
  auto* source = Engine::GameObject::Create("speaker")->AddComponent<Engine::AudioSource>();
  source->SetClip(Engine::AudioClip::Create("long", 1, 48000, std::vector<float>(48000 * 10, 0.1f)));
  source->Play();
  // Real time has to pass here: the single engine frame below is only about 0.017 s, too little to
  // reach 0.05 s by itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Frames(1);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_GT(source->Time(), 0.05f);
}

TEST_F(AudioDeviceTest, DeviceThatFailsToOpenFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Engine::LogCapture log;
  EXPECT_FALSE(AudioSystem::UseDevice(Engine::CreateSdlAudioDevice()));
  EXPECT_EQ(log.CountContaining("[AudioSystem] Could not open the sdl audio device, playing silently: "), 1);
  ASSERT_NE(AudioSystem::Silent(), nullptr);
  // Playback goes on by the engine's clock.
  auto* source = Engine::GameObject::Create("speaker")->AddComponent<Engine::AudioSource>();
  source->SetClip(Engine::AudioClip::Create("short", 1, 48000, std::vector<float>(4800, 0.1f)));
  source->Play();
  // 4800 samples at 48 kHz last 0.1 s, which is six frames of 1/60 s.
  Frames(6);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
