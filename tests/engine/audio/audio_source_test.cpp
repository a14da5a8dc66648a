/*
 * Drives AudioSource components on a silent device whose playback follows the engine's clock, so
 * times can be checked frame by frame. NewSource sets up a source, Frames() advances the clock and
 * the mixing with it, and the tests read the state back from the source, the device's capture or
 * the mixer's voice count.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "tests/support/test_support.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::GameObject;

class AudioSourceTest : public Marrowfen::Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A new device for each test, at the clips' own rate: one frame of 1/60 s mixes 800 sample
    // frames.
    Engine::AudioSystem::UseDevice(std::make_unique<Engine::SilentAudioDevice>(48000));
  }
  // A clip of `seconds` at 48 kHz with every sample at `value`.
  static std::shared_ptr<AudioClip> Clip(float seconds, float value = 0.5f) {
    return AudioClip::Create("clip", 1, 48000, std::vector<float>(static_cast<size_t>(seconds * 48000), value));
  }
  AudioSource* NewSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
    // Created inactive so that the clip and the play-on-awake flag are in place before SetActive
    // wakes the source; on an active object they would come too late to start it.
    auto* go = GameObject::CreateInactive("speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(playOnAwake);
    s->SetClip(std::move(clip));
    go->SetActive(true);
    return s;
  }
};

TEST_F(AudioSourceTest, ClipEndsAtTheSameFrameByTheEngineClock) {
  AudioSource* s = NewSource(Clip(0.5f));
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_NEAR(s->Time(), 1 / 60.0f, 1e-5);
  Frames(28);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 29 / 60.0f, 1e-5);
  Frames(1);  // 30 frames of 1/60 s = 0.5 s
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingNeverEndsAndStopRewinds) {
  AudioSource* s = NewSource(Clip(0.25f));
  s->SetLoop(true);
  s->Play();
  Frames(40);
  EXPECT_TRUE(s->IsPlaying());
  // 40 frames are 0.667 s: two full passes of 0.25 s, then 0.167 s into the third.
  EXPECT_NEAR(s->Time(), 40 / 60.0f - 0.5f, 1e-4);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
  // One more frame shows that a stopped loop doesn't start again by itself.
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlaysOnActivationAndStopsOnDeactivation) {
  AudioSource* s = NewSource(Clip(2.0f), /*playOnAwake=*/true);
  EXPECT_TRUE(s->IsPlaying());
  Frames(3);
  s->GetGameObject()->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  Engine::LogCapture log;
  s->Play();  // inactive: refused with a line
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(log.Count("[AudioSource] Can not play a disabled audio source: speaker"), 1);
  // Play-on-awake applies to each activation, not just the first.
  s->GetGameObject()->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, SilentDeviceMixesWhatPlays) {
  auto* device = Engine::AudioSystem::Silent();
  ASSERT_NE(device, nullptr);
  device->SetCapture(48000);
  AudioSource* s = NewSource(Clip(0.1f, 0.5f));
  s->SetVolume(0.5f);
  s->Play();
  Frames(12);  // 0.2 s: the clip, then silence
  const auto& pcm = device->Captured();
  // 12 frames of 800 are 9600 sample frames, with two floats each for left and right.
  ASSERT_EQ(pcm.size(), 2u * 9600);
  const float headroom = Engine::AudioSystem::Mixer().Master().headroom;  // the master bus's gain
  EXPECT_FLOAT_EQ(pcm[0], 0.25f * headroom);
  // The right channel of the clip's last frame, 0.1 s being 4800 frames: the mono clip reaches
  // both sides at full level.
  EXPECT_FLOAT_EQ(pcm[2 * 4799 + 1], 0.25f * headroom);
  EXPECT_FLOAT_EQ(pcm[2 * 4800], 0.0f);
  EXPECT_EQ(device->MixedFrames(), 9600);
}

TEST_F(AudioSourceTest, DestroyedSourceFreesItsVoice) {
  // Compared with a baseline, so voices that already exist don't matter.
  int before = Engine::AudioSystem::Mixer().VoiceCount();
  AudioSource* s = NewSource(Clip(1.0f));
  s->Play();
  EXPECT_EQ(Engine::AudioSystem::Mixer().VoiceCount(), before + 1);
  Engine::DestroyImmediate(s->GetGameObject());
  EXPECT_EQ(Engine::AudioSystem::Mixer().VoiceCount(), before);
  Frames(2);  // the frame hook no longer sees it
}

}  // namespace
