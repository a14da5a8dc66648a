#include <gtest/gtest.h>

#include "engine/audio/audio.h"

namespace {

using Engine::AudioClip;
using Engine::AudioMixer;

std::shared_ptr<AudioClip> Constant(float value, int frames, int channels = 1, int rate = 48000) {
  return AudioClip::Create("constant", channels, rate, std::vector<float>(static_cast<size_t>(frames) * channels, value));
}

// A private mixer so these tests do not depend on the engine's device.
class MixerTest : public ::testing::Test {
 protected:
  AudioMixer mixer;
  std::vector<float> out;
  void Mix(int frames) {
    out.assign(2 * frames, -9);
    mixer.Mix(out.data(), frames);
  }
};

TEST_F(MixerTest, SumsVoicesWithTheirVolumes) {
  auto a = mixer.CreateVoice(), b = mixer.CreateVoice(), idle = mixer.CreateVoice();
  mixer.SetClip(a, Constant(0.5f, 100));
  mixer.SetVolume(a, 0.5f);
  mixer.SetClip(b, AudioClip::Create("lr", 2, 48000, std::vector<float>(200, 0.1f)));
  mixer.SetClip(idle, Constant(1.0f, 100));  // has a clip but never plays
  mixer.Play(a, 0);
  mixer.Play(b, 0);
  Mix(10);
  for (float s : out) EXPECT_FLOAT_EQ(s, 0.25f + 0.1f);
  EXPECT_EQ(mixer.PlayingCount(), 2);
}

TEST_F(MixerTest, StopsAndRewindsAtTheEndUnlessLooping) {
  auto once = mixer.CreateVoice(), looped = mixer.CreateVoice();
  mixer.SetClip(once, Constant(1.0f, 30));
  mixer.SetClip(looped, Constant(0.0f, 30));
  mixer.SetLoop(looped, true);
  mixer.Play(once, 0);
  mixer.Play(looped, 0);
  Mix(20);
  EXPECT_TRUE(mixer.State(once).playing);
  EXPECT_NEAR(mixer.State(once).seconds, 20 / 48000.0, 1e-9);
  Mix(20);
  // The one-shot clip filled 10 frames, then silence; it stopped and rewound.
  EXPECT_FLOAT_EQ(out[2 * 9], 1.0f);
  EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
  EXPECT_FALSE(mixer.State(once).playing);
  EXPECT_EQ(mixer.State(once).seconds, 0);
  EXPECT_TRUE(mixer.State(looped).playing);
  EXPECT_NEAR(mixer.State(looped).seconds, 10 / 48000.0, 1e-9);
}

TEST_F(MixerTest, ResamplesSlowerClipsByInterpolation) {
  // A 24 kHz ramp 0, 1, 2, ... plays at half speed at 48 kHz: halfway values in between.
  std::vector<float> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[i] = i * 0.01f;
  auto v = mixer.CreateVoice();
  mixer.SetClip(v, AudioClip::Create("ramp", 1, 24000, ramp));
  mixer.Play(v, 0);
  Mix(8);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[2 * i], i * 0.005f, 1e-6) << i;
  Mix(200);  // 100 clip frames last 200 output frames: 192 more here
  EXPECT_FALSE(mixer.State(v).playing);
  EXPECT_NEAR(out[2 * 192], 0.0f, 1e-6);
  EXPECT_GT(out[2 * 191], 0.9f);

  // Looping, the last frame leans towards the first: 0, .5, 1, .5, 0, .5, ...
  auto looped = mixer.CreateVoice();
  mixer.SetClip(looped, AudioClip::Create("two", 2, 24000, {0, 0, 1, 1}));
  mixer.SetLoop(looped, true);
  mixer.Play(looped, 0);
  Mix(6);
  const float expected[] = {0, 0.5f, 1, 0.5f, 0, 0.5f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(out[2 * i], expected[i], 1e-6) << i;
    EXPECT_NEAR(out[2 * i + 1], expected[i], 1e-6) << i;
  }
  EXPECT_TRUE(mixer.State(looped).playing);
}

TEST_F(MixerTest, RampsAVolumeChangeAcrossOneBlock) {
  auto v = mixer.CreateVoice();
  mixer.SetClip(v, Constant(1.0f, 1000));
  mixer.Play(v, 0);
  Mix(10);
  mixer.SetVolume(v, 0.0f);
  Mix(10);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_NEAR(out[2 * 5], 0.5f, 1e-6);
  EXPECT_GT(out[2 * 9], 0.0f);
  Mix(10);
  for (float s : out) EXPECT_EQ(s, 0.0f);
  EXPECT_TRUE(mixer.State(v).playing);  // silent voices still advance
  EXPECT_NEAR(mixer.State(v).seconds, 30 / 48000.0, 1e-9);
}

}  // namespace
